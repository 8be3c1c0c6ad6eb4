#pragma once
// TBackupCurrentTableForm ("Backup Current Table"): the current address book
// copied to a folder of the user's choice.
#include "platform/ui/GradientDialog.h"

class QLineEdit;

namespace envelopia {

struct AppContext;

class TBackupCurrentTableForm : public GradientDialog {
    Q_OBJECT
public:
    TBackupCurrentTableForm(AppContext &context, const QString &book, QWidget *parent = nullptr);

    QLineEdit *folderField() const { return m_folder; }
    void BrowseClick();
    void BackupClick();

private:
    AppContext &m_context;
    QString m_book;
    QLineEdit *m_folder;
};

} // namespace envelopia
