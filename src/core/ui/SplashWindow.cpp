/*
 * Draws a frameless splash window that stays on top: the constructor sets its size and centres it,
 * and paintEvent paints the gradient first and both texts over it.
 */
#include "core/ui/SplashWindow.h"

#include "platform/ui/BlueGradient.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace envelopia {

SplashWindow::SplashWindow()
{
    setObjectName(QStringLiteral("SplashWindow"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    resize(420, 220);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void SplashWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBlueGradient(painter, rect());
    painter.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(36);
    title.setBold(true);
    painter.setFont(title);
    // Taking 50 pixels off the bottom moves the title's centre up by 25.
    painter.drawText(rect().adjusted(0, 0, 0, -50), Qt::AlignCenter, QStringLiteral("Envelopia"));
    QFont small = font();
    small.setPointSize(11);
    painter.setFont(small);
    // Starting 90 pixels lower moves this line's centre down by 45, below the title's.
    painter.drawText(rect().adjusted(0, 90, 0, 0), Qt::AlignCenter,
                     QStringLiteral("Envelopes and labels  \u2022  2025\u20132026"));
}

} // namespace envelopia
