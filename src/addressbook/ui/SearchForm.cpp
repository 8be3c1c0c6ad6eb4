/*
 * Lets the user look for a text in a list of addresses and tells the caller what to do with the
 * one found. SearchClick fills the result list, each row carrying the key of its entry; when a row
 * becomes current, showResult finds the entry by that key and shows its text. The buttons, and
 * Enter in the list, go through finish, which records the chosen Result and closes the dialog. The
 * address list itself is only read.
 */
#include "addressbook/ui/SearchForm.h"

#include "addressbook/AddressSearch.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/ui/PlacedWindow.h"
#include "platform/ui/ReadableColour.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace envelopia {

TSearchForm::TSearchForm(const TSortList &list, Dialogs &dialogs, HelpService &help, QWidget *parent)
    : GradientDialog(parent), m_list(list), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("SearchForm"));
    setWindowTitle(QStringLiteral("Search for Address Text"));
    auto *menus = new QMenuBar(this);
    connect(menus->addAction(QStringLiteral("&Help")), &QAction::triggered, this, [&help] { help.showTopic(25); });

    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("edSearch"));
    m_search->setStyleSheet(QStringLiteral("QLineEdit:focus { background: aqua; }"));
    connect(m_search, &QLineEdit::returnPressed, this, &TSearchForm::SearchClick);
    m_case = new QCheckBox(QStringLiteral(" Case Sensitive"));
    auto *search = new QPushButton(QStringLiteral(" &Search "));
    connect(search, &QPushButton::clicked, this, &TSearchForm::SearchClick);
    m_count = new QLabel;
    m_first = new QLineEdit;
    m_first->setReadOnly(true);
    m_results = new QListWidget;
    m_results->setUniformItemSizes(true);
    // Also fires when SearchClick sets the current row, which is how the first hit's address
    // appears without a click.
    connect(m_results, &QListWidget::currentRowChanged, this, &TSearchForm::showResult);
    // Enter in the list uses the address; a click or a double click only shows it.
    m_results->installEventFilter(this);
    m_address = new QTextEdit;
    m_address->setReadOnly(true);

    auto focusColours = [](QPushButton *b) { b->setStyleSheet(QStringLiteral("QPushButton { color: %1; } QPushButton:focus { color: %2; }")
                                      .arg(readableColourName(QStringLiteral("navy")), readableColourName(QStringLiteral("red")))); };
    auto *select = new QPushButton(QStringLiteral(" Select this &Address "));
    m_selectButton = select;
    auto *use = new QPushButton(QStringLiteral(" &Use this Address "));
    focusColours(select);
    focusColours(use);
    connect(select, &QPushButton::clicked, this, [this] { finish(Result::Select); });
    connect(use, &QPushButton::clicked, this, [this] { finish(Result::Use); });
    auto *close = new QPushButton(QStringLiteral(" &Close "));
    // Close ends with accept() as well, through finish. A caller therefore has to read result();
    // the dialog's return code does not tell the three buttons apart.
    connect(close, &QPushButton::clicked, this, [this] { finish(Result::Close); });

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Type Search Text")));
    top->addWidget(m_search, 1);
    top->addWidget(m_case);
    top->addWidget(search);
    auto *found = new QVBoxLayout;
    found->addWidget(m_count);
    found->addWidget(m_first);
    found->addWidget(m_results);
    auto *text = new QVBoxLayout;
    text->addWidget(new QLabel(QStringLiteral("Address text")));
    text->addWidget(m_address);
    auto *middle = new QHBoxLayout;
    middle->addLayout(found);
    middle->addLayout(text);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {select, use, close})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(buttons);
    resizeForFont(*this, {620, 380});
}

// Each time the form is shown, the search starts without regard to case and with the cursor in the
// search field. The text and results of an earlier search are not cleared here.
void TSearchForm::showEvent(QShowEvent *event)
{
    GradientDialog::showEvent(event);
    m_case->setChecked(false);
    m_search->setFocus();
}

QString TSearchForm::addressText() const
{
    return m_address->toPlainText();
}

QString TSearchForm::countText() const
{
    return m_count->text();
}

// Old results go first, before any check, so a search that is empty or finds nothing leaves no
// rows behind. In both of those cases the focus returns to the search field for another try.
void TSearchForm::SearchClick()
{
    m_results->clear();
    if (m_search->text().isEmpty()) {
        m_dialogs.inform(QStringLiteral("Type some text"), QStringLiteral("Type some text to search for"));
        m_search->setFocus();
        return;
    }
    const bool caseSensitive = m_case->isChecked();
    const QList<qsizetype> found = searchAddresses(m_list, m_search->text(), caseSensitive);
    if (found.isEmpty()) {
        m_dialogs.inform(QStringLiteral("Not found"),
                         searchTextAsCompared(m_search->text(), caseSensitive) + QStringLiteral(" not found"));
        m_first->clear();
        m_search->setFocus();
        return;
    }
    for (qsizetype index : found) {
        auto *row = new QListWidgetItem(m_list.record(index).fields[0], m_results);
        // The row shows only the entry's first field, which several entries may share, so the key
        // is stored with it to tell them apart.
        row->setData(Qt::UserRole, m_list.text(index));
    }
    m_results->setCurrentRow(0);
    m_first->setText(m_results->item(0)->text());
    m_count->setText(QStringLiteral("%1 Found").arg(found.size()));
    // With the focus in the list, Enter now uses the current hit, and the arrow keys move through
    // the others.
    m_results->setFocus();
}

void TSearchForm::showResult(int row)
{
    // The row is -1 when the list has no current row, for instance after SearchClick clears it;
    // item(-1) would give a null pointer.
    if (row < 0)
        return;
    const qsizetype index = m_list.indexOfKey(m_results->item(row)->data(Qt::UserRole).toString());
    if (index >= 0)
        m_address->setPlainText(m_list.record(index).addressText().join(u'\n'));
}

void TSearchForm::finish(Result result)
{
    // Set before accept(), which ends a running exec(): the caller may read the result straight
    // afterwards.
    m_result = result;
    accept();
}

// Handles both the main Return key and the keypad's Enter. Returning true stops the key here, so
// neither the list nor a default button of the dialog acts on it too.
bool TSearchForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_results && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            finish(Result::Use);
            return true;
        }
    }
    return GradientDialog::eventFilter(watched, event);
}

void TSearchForm::hideSelectButton()
{
    m_selectButton->hide();
}

} // namespace envelopia
