/*
 * Shows the stored return addresses by name beside a box with the selected one's text, and lets
 * the user edit, delete, add or choose one. The rows are a sorted copy of the names, so a row
 * number is no index into the list: each command takes the selected name and looks up its index.
 * Changes go to the shared ReturnAddressList first, then to its save(), and refill() rebuilds the
 * rows. Since refill() blocks the list widget's signals, its callers must bring the text box up to
 * date themselves. The choice is kept only when the window closes as accepted.
 */
#include "addressbook/ui/SelectReturnForm.h"

#include "addressbook/ReturnAddressList.h"
#include "addressbook/TextCollation.h"
#include "addressbook/ui/GetReturnAddressForm.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/ui/PlacedWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace envelopia {

TSelectReturnForm::TSelectReturnForm(ReturnAddressList &list, const QString &title, Dialogs &dialogs, HelpService &help,
                                     QWidget *parent)
    : GradientDialog(parent), m_list(list), m_dialogs(dialogs), m_help(help)
{
    setObjectName(QStringLiteral("SelectReturnForm"));
    setWindowTitle(title);
    auto *menus = new QMenuBar(this);
    connect(menus->addAction(QStringLiteral("&Help")), &QAction::triggered, this, [&help] { help.showTopic(13); });

    m_names = new QListWidget;
    m_names->setObjectName(QStringLiteral("lbDescription"));
    // Clicking the row that is already selected changes no selection, so this connection is what
    // puts its stored text back into the box.
    connect(m_names, &QListWidget::itemClicked, this, [this] { showSelected(); });
    // These handlers use m_memo and m_use, which are made further down. Nothing can fire before
    // then, as the list stays empty until refill().
    connect(m_names, &QListWidget::itemSelectionChanged, this, [this] {
        showSelected();
        offerUse();
    });
    m_memo = new EightBitTextEdit;
    m_memo->setObjectName(QStringLiteral("ReturnMemo"));
    m_memo->acceptAnyScript(); // the return-address file keeps any script
    m_memo->setAcceptRichText(false);
    m_memo->setLineWrapMode(QTextEdit::NoWrap);

    auto button = [this](const char *caption, void (TSelectReturnForm::*command)()) {
        auto *b = new QPushButton(QString::fromLatin1(caption));
        connect(b, &QPushButton::clicked, this, command);
        return b;
    };
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Select one")));
    left->addWidget(m_names, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Return Address Text")));
    right->addWidget(m_memo, 1);
    right->addWidget(button(" &Add New  ", &TSelectReturnForm::AddNewClick));
    right->addWidget(button(" &Save Changes ", &TSelectReturnForm::SaveChangesClick));
    right->addWidget(button("&Delete this Address ", &TSelectReturnForm::DeleteClick));
    // Kept in a member because offerUse() switches it on and off; it must exist before the
    // refill() that ends the constructor.
    m_use = button(" &Use Selected Return Address ", &TSelectReturnForm::UseSelectedClick);
    right->addWidget(m_use);
    auto *close = new QPushButton(QStringLiteral(" &Close "));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    right->addWidget(close);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(columns);
    resizeForFont(*this, {560, 320});
    refill();
}

void TSelectReturnForm::refill()
{
    // Alphabetical in the user's locale, without regard to case.
    QStringList names = m_list.names();
    // Sorts only the local copy, so the stored order stays as it is. Names that compare equal keep
    // that order among themselves.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return compareText(a, b) < 0; });
    // Clearing and filling would otherwise run showSelected() and wipe text still being edited.
    // The blocked signal is also why offerUse() is called by hand at the end.
    const QSignalBlocker quiet(m_names);
    m_names->clear();
    m_names->addItems(names);
    m_names->setCurrentRow(-1);
    m_names->clearSelection();
    offerUse();
}

void TSelectReturnForm::offerUse()
{
    m_use->setEnabled(!selectedName().isNull());
}

// A current item need not be a selected one, so both are checked. A null string means that nothing
// is selected.
QString TSelectReturnForm::selectedName() const
{
    const QListWidgetItem *item = m_names->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void TSelectReturnForm::showSelected()
{
    // The text box shows the selected entry or nothing: never the text of
    // an entry that Save Changes would not write to.
    const QListWidgetItem *item = m_names->currentItem();
    if (!item || !item->isSelected()) {
        m_memo->clear();
        return;
    }
    const qsizetype at = m_list.indexOfName(item->text());
    if (at >= 0)
        m_memo->setPlainText(m_list.lines(at).join(u'\n'));
}

void TSelectReturnForm::selectName(const QString &name)
{
    // Exact matching respects case. Without a match the selection and the box stay as they were.
    const QList<QListWidgetItem *> found = m_names->findItems(name, Qt::MatchExactly);
    if (!found.isEmpty()) {
        m_names->setCurrentItem(found.first());
        found.first()->setSelected(true);
        showSelected();
    }
}

void TSelectReturnForm::SaveChangesClick()
{
    const QString name = selectedName();
    if (name.isNull() || !m_names->currentItem()) {
        m_dialogs.inform(QStringLiteral("Select an address"), QStringLiteral("Select an address first"));
        return;
    }
    const QString text = m_memo->toPlainText();
    if (text.isEmpty()) {
        m_dialogs.inform(QStringLiteral("No text"), QStringLiteral("no text in address"));
        return;
    }
    // Everything before the first line break: "Home\n1 Elm St" gives "Home".
    const QString firstLine = text.section(u'\n', 0, 0);
    if (!m_dialogs.confirm(QStringLiteral("Save changes?"), QStringLiteral("Save changes to: ") + firstLine,
                           DialogButtons::YesCancel))
        return;
    // Looked up by the selected name, not by the typed first line, which may be the very thing
    // that changed. With "Home" selected and "Office" typed, the entry "Home" is replaced, and the
    // search after refill() then looks for "Office".
    if (const qsizetype at = m_list.indexOfName(name); at >= 0)
        m_list.setLines(at, ReturnAddressList::fiveLines(text));
    // Not saved: the list is as the file holds it, the box as typed.
    if (!m_list.save(m_dialogs))
        return;
    refill();
    const QList<QListWidgetItem *> found = m_names->findItems(firstLine, Qt::MatchFixedString);
    if (!found.isEmpty()) {
        // Signals are live again here, so selecting the row also reloads the box from the stored
        // lines and enables the use button.
        m_names->setCurrentItem(found.first());
        found.first()->setSelected(true);
    }
}

void TSelectReturnForm::DeleteClick()
{
    const QString name = selectedName();
    if (name.isNull()) {
        m_dialogs.inform(QStringLiteral("Select an address"), QStringLiteral("Select an address first"));
        return;
    }
    if (!m_dialogs.confirm(QStringLiteral("Delete?"), QStringLiteral("Delete: ") + name, DialogButtons::YesCancel))
        return;
    if (const qsizetype at = m_list.indexOfName(name); at >= 0)
        m_list.remove(at);
    m_list.save(m_dialogs);
    // Refilled whatever save() answered, so the rows show what the list holds now.
    refill();
    m_memo->clear();
}

void TSelectReturnForm::AddNewClick()
{
    TGetReturnAddressForm form(m_list, m_dialogs, m_help, this);
    // The form appends to this same list, so a larger count shows that an address was added.
    // names() must give stored order, newest last, for constLast() to be the new one; the last row
    // on screen is merely the last in the alphabet.
    const qsizetype before = m_list.count();
    form.exec();
    refill();
    m_memo->clear();
    // The address just added is the one selected, ready to be used.
    if (m_list.count() > before)
        selectName(m_list.names().constLast());
}

void TSelectReturnForm::UseSelectedClick()
{
    const QString name = selectedName();
    // The button is disabled without a selection, but this public method can also be called
    // directly.
    if (name.isNull()) {
        // Nothing chosen: the caller keeps its return address.
        reject();
        return;
    }
    m_chosen = name;
    accept();
}

} // namespace envelopia
