#pragma once
// TEditNotesForm: edits the note list or the prefix list, as it is told; its
// caption says which ("Edit Note List" or "Edit Prefix List").
#include "contentlists/ContentLists.h"
#include "platform/ui/GradientDialog.h"

class QPlainTextEdit;

namespace envelopia {

class Dialogs;
class HelpService;

class TEditNotesForm : public GradientDialog {
    Q_OBJECT
public:
    // Saves through `lists`, which tells every window of the change.
    TEditNotesForm(EditedList list, ContentLists &lists, Dialogs &dialogs, HelpService &help,
                   QWidget *parent = nullptr);
    EditedList editedList() const { return m_list; }
    // The list file this window edits.
    QString fileName() const { return m_lists.fileName(m_list); }

    void SaveCMDClick();
    // Escape and the title bar's close ask about a changed list; " &Exit
    // Without Saving " is the user's own answer and asks nothing.
    void reject() override;

private:
    QString m_shownText; // the list as read, to tell a change
    EditedList m_list;
    ContentLists &m_lists;
    Dialogs &m_dialogs;
    QPlainTextEdit *m_memo;
};


} // namespace envelopia
