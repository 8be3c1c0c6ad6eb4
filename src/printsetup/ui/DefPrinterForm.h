#pragma once
// TDefPrinterForm: chooses the printer the program uses while it runs.
#include "platform/ui/GradientDialog.h"

class QLabel;
class QListWidget;

namespace envelopia {

class HelpService;

class TDefPrinterForm : public GradientDialog {
    Q_OBJECT
public:
    TDefPrinterForm(const QStringList &printers, const QString &systemPrinter, const QString &stored,
                    HelpService &help, QWidget *parent = nullptr);
    // The chosen printer; empty: use the system's current printer.
    QString chosen() const { return m_chosen; }
    QListWidget *list() const { return m_list; }
    void AcceptClick();

private:
    void showChosen();

    QString m_chosen;
    QListWidget *m_list;
    QLabel *m_chosenLabel;
};

} // namespace envelopia
