/*
 * Shows one list as plain text, one item a line, and writes it back through ContentLists. The text
 * as first shown is kept, and reject() compares the box with it to find out whether there is
 * anything to ask about. A successful save ends in accept(), so the question is not asked after
 * it.
 */
#include "contentlists/ui/EditNotesForm.h"

#include "contentlists/ListFiles.h"
#include "platform/HelpService.h"
#include "platform/ui/EightBitInput.h"
#include "platform/ReportErrors.h"
#include "platform/UnsavedChanges.h"
#include "platform/ui/PlacedWindow.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {

TEditNotesForm::TEditNotesForm(EditedList list, ContentLists &lists, Dialogs &dialogs, HelpService &help,
                               QWidget *parent)
    : GradientDialog(parent), m_list(list), m_lists(lists), m_dialogs(dialogs)
{
    const bool prefixes = list == EditedList::Prefixes;
    setObjectName(QStringLiteral("EditNotesForm"));
    setWindowTitle(prefixes ? QStringLiteral("Edit Prefix List") : QStringLiteral("Edit Note List"));
    const int topic = prefixes ? 45 : 8;

    auto *menus = new QMenuBar(this);
    connect(menus->addAction(QStringLiteral("&Help")), &QAction::triggered, this, [&help, topic] { help.showTopic(topic); });

    auto *memo = new EightBitPlainTextEdit;
    memo->acceptAnyScript(); // the list files keep any script
    m_memo = memo;
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A missing or unreadable file opens as an empty box.
    m_memo->setPlainText(m_lists.read(m_list).value_or(QStringList()).join(u'\n'));
    // Taken from the box and not from the file, so whatever the box itself does to the text does
    // not count as a change.
    m_shownText = m_memo->toPlainText();

    auto *save = new QPushButton(QStringLiteral(" &Save List "));
    save->setObjectName(QStringLiteral("SaveCMD"));
    connect(save, &QPushButton::clicked, this, &TEditNotesForm::SaveCMDClick);
    auto *exit = new QPushButton(QStringLiteral(" &Exit Without Saving "));
    exit->setObjectName(QStringLiteral("ExitCMD"));
    // done() closes the window without passing through reject(), where the question about changes
    // is asked.
    connect(exit, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(m_memo);
    layout->addLayout(buttons);
    resizeForFont(*this, {360, 380});
}

void TEditNotesForm::SaveCMDClick()
{
    // The box's text is split at each line feed, so blank lines are kept as empty items. The
    // window closes only when the save is reported as done; otherwise the typed text stays for
    // another try.
    const bool saved =
        reportFileErrors(m_dialogs, [&] { m_lists.save(m_list, listItemsOfText(m_memo->toPlainText())); });
    if (saved)
        accept();
}

void TEditNotesForm::reject()
{
    if (m_memo->toPlainText() != m_shownText) {
        const UnsavedChoice choice = askAboutUnsavedChanges(
            m_dialogs, m_list == EditedList::Prefixes ? QStringLiteral("The prefix list") : QStringLiteral("The note list"));
        if (choice == UnsavedChoice::Stay)
            return;
        if (choice == UnsavedChoice::Save) {
            // SaveCMDClick() closes the window itself through accept(), so going on to the base
            // reject() would turn a save into a cancel.
            SaveCMDClick(); // a save that fails keeps the window open
            return;
        }
    }
    // Reached when nothing was changed, or when the answer was neither to stay nor to save.
    GradientDialog::reject();
}

} // namespace envelopia
