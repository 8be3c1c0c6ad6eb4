#pragma once
// TPaperSourceForm: the paper source (tray) of the current printer.
#include "platform/ui/GradientDialog.h"

class QComboBox;

namespace envelopia {

struct AppContext;
class PrinterService;

class TPaperSourceForm : public GradientDialog {
    Q_OBJECT
public:
    TPaperSourceForm(PrinterService &printers, AppContext &context, QWidget *parent = nullptr);
    QComboBox *sources() const { return m_sources; }
    void chooseSource(int index);
    // " &Close ": the printer keys are written.
    void CloseClick();

private:
    PrinterService &m_printers;
    AppContext &m_context;
    QComboBox *m_sources;
};

} // namespace envelopia
