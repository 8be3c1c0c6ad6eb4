#pragma once
// TEditNotesForm: edits the note list or the prefix list, as it is told; its
// caption says which ("Edit Note List" or "Edit Prefix List").
#include "platform/ui/GradientDialog.h"

class QPlainTextEdit;

namespace envelopia {

class Dialogs;
class HelpService;

enum class EditedList { Notes, Prefixes };

class TEditNotesForm : public GradientDialog {
    Q_OBJECT
public:
    TEditNotesForm(EditedList list, const QString &dataFolder, Dialogs &dialogs, HelpService &help,
                   QWidget *parent = nullptr);
    EditedList editedList() const { return m_list; }
    // The list file this window edits.
    QString fileName() const { return m_file; }
    // True once the prefix list was saved from this window.
    bool prefixListSaved() const { return m_prefixSaved; }

    void SaveCMDClick();

private:
    EditedList m_list;
    QString m_file;
    Dialogs &m_dialogs;
    QPlainTextEdit *m_memo;
    bool m_prefixSaved = false;
};


} // namespace envelopia
