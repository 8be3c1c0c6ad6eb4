/*
 * Watches a window as an event filter until its first paint, then queues the work with a zero
 * timer and stops watching.
 */
#include "platform/ui/AfterFirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace envelopia {

void AfterFirstPaint::schedule(QWidget *window, std::function<void()> work)
{
    new AfterFirstPaint(window, std::move(work));
}

AfterFirstPaint::AfterFirstPaint(QWidget *window, std::function<void()> work)
    : QObject(window), m_work(std::move(work))
{
    window->installEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject *watched, QEvent *event)
{
    // The paint itself goes on first; the work follows from the event loop.
    if (event->type() == QEvent::Paint && !m_queued) {
        m_queued = true;
        watched->removeEventFilter(this);
        // With this object as context, the work is dropped if the window goes first.
        QTimer::singleShot(0, this, [this] {
            // Moved to a local, since the work may delete the window and this object with it.
            const auto work = std::move(m_work);
            deleteLater();
            work();
        });
    }
    return false;
}

} // namespace envelopia
