#pragma once
// TPaperSizeForm: the printer's own envelope settings, one file per
// envelope slot, made through the printer's settings dialog.
#include "platform/ui/GradientDialog.h"

#include <QStringList>
#include <functional>

namespace envelopia {

class Dialogs;
class HelpService;

class TPaperSizeForm : public GradientDialog {
    Q_OBJECT
public:
    // `captions` of the four slots; `captureSlot` shows the printer's
    // settings dialog and, when confirmed, stores the settings of slot 1 to 4
    // (true when stored).
    TPaperSizeForm(const QStringList &captions, const QString &dataFolder, std::function<bool(int slot)> captureSlot,
                   Dialogs &dialogs, HelpService &help, QWidget *parent = nullptr);

    void rowClicked(int slot);
    // " &Accept ": closes with Accept when at least one envelope has its
    // settings and the user agrees.
    void AcceptClick();

private:
    QStringList m_captions;
    QString m_dataFolder;
    std::function<bool(int)> m_captureSlot;
    Dialogs &m_dialogs;
};

} // namespace envelopia
