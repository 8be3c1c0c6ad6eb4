#pragma once
// TEnvFeedForm: the ten feed method buttons, the current choice and the way
// to the feed adjustments.
#include "platform/ui/GradientDialog.h"

#include <array>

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

    QString statusText() const;

    // " &Close ": with no feed method chosen, asks first.
    void CloseCMDClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void chooseFeed(int feed);
    void openAdjustments();
    void showSelection();
    bool mayClose();

    FeedSettings &m_feed;
    Dialogs &m_dialogs;
    HelpService &m_help;
    std::array<QToolButton *, 10> m_buttons{};
    QLabel *m_status = nullptr;
    bool m_closing = false;
};

} // namespace envelopia
