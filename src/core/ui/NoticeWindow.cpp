/*
 * Builds a frameless label that stays on top, centred on the primary screen; the caller shows and
 * closes it.
 */
#include "core/ui/NoticeWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace envelopia {

NoticeWindow::NoticeWindow(const QString &text)
    : QLabel(text)
{
    setObjectName(QStringLiteral("NoticeWindow"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("QLabel { background: white; color: red; font-weight: bold;"
                                 " font-size: 14pt; border: 1px solid gray; }"));
    resize(260, 70);
    // Without a screen the default position stays. On a 1920 x 1080 screen at the origin, the
    // centres 959, 539 and 129, 34 give 830, 505.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

} // namespace envelopia
