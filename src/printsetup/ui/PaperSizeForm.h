#pragma once
// TPaperSizeForm: the printer's own envelope settings, one file per
// envelope slot, made through the printer's settings dialog.
#include "platform/ui/GradientDialog.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <functional>

namespace envelopia {

class Dialogs;
class HelpService;

// The four envelope slots as the rows show them (caption and picture of
// each), and how a row stores the printer's settings: `captureSlot` shows
// the printer's settings dialog and, when confirmed, stores the settings of
// slot 1 to 4 (true when stored).
struct PrinterEnvelopeRows {
    QStringList captions;
    QList<QImage> pictures;
    QString dataFolder;
    std::function<bool(int slot)> captureSlot;
};

class TPaperSizeForm : public GradientDialog {
    Q_OBJECT
public:
    TPaperSizeForm(PrinterEnvelopeRows rows, Dialogs &dialogs, HelpService &help, QWidget *parent = nullptr);

    void rowClicked(int slot);
    // " &Accept ": closes with Accept when at least one envelope has its
    // settings and the user agrees.
    void AcceptClick();

private:
    PrinterEnvelopeRows m_rows;
    Dialogs &m_dialogs;
};

} // namespace envelopia
