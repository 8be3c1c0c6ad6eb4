#pragma once
// TEditNotesForm: edits the note list or the prefix list; its caption says
// which ("Edit Note List" or "Edit Prefix List").
#include "platform/ui/GradientDialog.h"

class QPlainTextEdit;

namespace envelopia {

class Dialogs;
class HelpService;

class TEditNotesForm : public GradientDialog {
    Q_OBJECT
public:
    TEditNotesForm(const QString &caption, const QString &dataFolder, Dialogs &dialogs, HelpService &help,
                   QWidget *parent = nullptr);
    // The list file this window edits.
    QString fileName() const { return m_file; }
    // True once the prefix list was saved from this window.
    bool prefixListSaved() const { return m_prefixSaved; }

    void SaveCMDClick();

private:
    bool editsPrefixes() const;

    QString m_file;
    Dialogs &m_dialogs;
    QPlainTextEdit *m_memo;
    bool m_prefixSaved = false;
};

inline const QString kEditNoteListCaption = QStringLiteral("Edit Note List");
inline const QString kEditPrefixListCaption = QStringLiteral("Edit Prefix List");

} // namespace envelopia
