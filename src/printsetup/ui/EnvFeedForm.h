#pragma once
// TEnvFeedForm: the ten feed method buttons, the current choice and the way
// to the feed adjustments.
#include "platform/ui/GradientDialog.h"
#include "printsetup/ui/PaperSizeForm.h"

#include <QStringList>
#include <array>
#include <functional>

class QAction;
class QLabel;
class QToolButton;

namespace envelopia {

class Dialogs;
class FeedSettings;
class HelpService;

class TEnvFeedForm : public GradientDialog {
    Q_OBJECT
public:
    TEnvFeedForm(FeedSettings &feed, Dialogs &dialogs, HelpService &help, QWidget *parent = nullptr);

    // The printer's own envelope settings: the four slot captions, the data
    // folder and how one slot's settings are captured. Without them the
    // choice stays off.
    using PrinterSettingsChoice = PrinterEnvelopeRows;
    void setPrinterSettingsChoice(PrinterSettingsChoice choice);
    // "&Use Printer Envelope Settings": the explanation, then the printer
    // envelope settings window.
    void UsePrinterSettingsClick();

    QString statusText() const;

    // " &Close ": with no feed method chosen, asks first.
    void CloseCMDClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    // A click on a picture's caption chooses its feed.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseFeed(int feed);
    void openAdjustments();
    void showSelection();
    bool mayClose();

    FeedSettings &m_feed;
    Dialogs &m_dialogs;
    HelpService &m_help;
    std::array<QToolButton *, 10> m_buttons{};
    std::array<QLabel *, 10> m_captions{};
    QLabel *m_status = nullptr;
    bool m_closing = false;
    PrinterSettingsChoice m_printerChoice;
    QList<QObject *> m_printerChoiceControls;
};

} // namespace envelopia
