#pragma once
// TSourceViewForm ("View Source File"): the file being imported, read-only,
// beside the import window.
#include "platform/ui/GradientDialog.h"

class QPlainTextEdit;

namespace envelopia {

class Dialogs;

class TSourceViewForm : public GradientDialog {
    Q_OBJECT
public:
    // Files larger than this show their first 26 lines only.
    static constexpr qint64 kWholeFileLimit = 16 * 1024 * 1024;

    TSourceViewForm(const QString &path, Dialogs &dialogs, QWidget *parent = nullptr);
    QString text() const;

private:
    QPlainTextEdit *m_text;
};

} // namespace envelopia
