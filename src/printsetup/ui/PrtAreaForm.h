#pragma once
// TPrtAreaForm ("Printable Area"): how far from the paper's edges the
// current printer can print, from the printable area its driver reports.
#include "platform/ui/GradientDialog.h"

#include <functional>

class QLabel;
class QWidget;

namespace envelopia {

class PrinterService;
class HelpService;

class TPrtAreaForm : public GradientDialog {
    Q_OBJECT
public:
    // `printerSetup` opens the system's printer setup for the current printer.
    TPrtAreaForm(PrinterService &printers, bool metric, HelpService &help, std::function<void()> printerSetup,
                 QWidget *parent = nullptr);

    void CalculateClick();
    QWidget *resultPanel() const { return m_result; }
    QString printerText() const;
    QString topText() const;
    QString leftText() const;

private:
    PrinterService &m_printers;
    bool m_metric;
    QWidget *m_result;
    QLabel *m_printer;
    QLabel *m_top;
    QLabel *m_left;
};

} // namespace envelopia
