#pragma once
#include <functional>
#include <memory>
// The shared message dialog: window title "Envelopia", a heading above the
// text, an icon, the buttons asked for and the support footer with a mail
// link. Plain requests use the platform's plain message box when it fits the
// screen.
#include "platform/Dialogs.h"

#include <QDialog>
#include <QPointer>

class QScrollArea;
class QWidget;

namespace envelopia {

class HelpService;

class TaskDialog : public QDialog {
    Q_OBJECT
public:
    TaskDialog(const DialogRequest &request, HelpService *help, QWidget *owner);
    DialogAnswer answer() const { return m_answer; }

private:
    // Text at most about 600 pixels wide, and the whole dialog no taller
    // than the screen: the text scrolls instead.
    void fitToScreen(QWidget *content, QScrollArea *scroll, int iconSize);

    DialogAnswer m_answer = DialogAnswer::Closed;
};

class TaskDialogs : public Dialogs {
public:
    explicit TaskDialogs(HelpService *help);
    ~TaskDialogs() override;
    // The window the dialogs stay above (the main window once it exists).
    void setOwner(QWidget *owner) { m_owner = owner; }
    // Runs before any dialog shows (the start closes its splash window, which
    // stays on top, so no question waits unseen behind it).
    void setBeforeShowing(std::function<void()> hook) { m_beforeShowing = std::move(hook); }
    DialogAnswer show(const DialogRequest &request) override;
    QObject *askFor(QObject *window) override;
    bool confirmPrint(PrintCanvas &canvas) override;
    std::optional<TFontSpec> chooseFont(const TFontSpec &font) override;
    QString chooseFile(const FileChoice &choice) override;
    std::optional<QString> askText(const QString &title, const QString &prompt, const QString &initial,
                                   const QString &accepted = QString()) override;

private:
    // The active window of the program, else the owner.
    QWidget *parentWindow() const;

    HelpService *m_help;
    QWidget *m_owner = nullptr;
    QPointer<QWidget> m_asker; // the window asking now, when one says so
    // The window the user worked in last: while the activation moves between
    // windows (a dialog just closed) no window is active.
    QPointer<QWidget> m_lastActive;
    std::unique_ptr<QObject> m_watch;
    std::function<void()> m_beforeShowing;
    void beforeShowing() const
    {
        if (m_beforeShowing)
            m_beforeShowing();
    }
};

} // namespace envelopia
