#pragma once
// Answers a modal window once it is up: polls until a modal window of type
// T is active (at most five seconds), then runs `act` on it. For windows
// that let events run while they are being shown.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

namespace envelopia::test {

template <class T>
void whenModal(std::function<void(T *)> act)
{
    auto *timer = new QTimer;
    QElapsedTimer waited;
    waited.start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, waited, act] {
        if (auto *window = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(window);
        } else if (waited.elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

} // namespace envelopia::test
