#pragma once
// Work a window does not need to appear: run once the window has painted for
// the first time, so start-up shows the window before doing it.
#include <QObject>
#include <functional>

class QWidget;

namespace envelopia {

class AfterFirstPaint : public QObject {
    Q_OBJECT
public:
    // Owned by the window; runs the work from the event loop after the
    // window's first paint, then deletes itself.
    static void schedule(QWidget *window, std::function<void()> work);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AfterFirstPaint(QWidget *window, std::function<void()> work);

    std::function<void()> m_work;
    bool m_queued = false;
};

} // namespace envelopia
