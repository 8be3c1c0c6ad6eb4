#pragma once
#include <QImage>
#include <QString>

namespace envelopia::test {

// Set ENVELOPIA_SHOTS to a folder to keep the pictures of windows for a look.
inline void keepScreenshot(const QImage &image, const char *name)
{
    if (const QByteArray dir = qgetenv("ENVELOPIA_SHOTS"); !dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + u'/' + QLatin1String(name));
}

} // namespace envelopia::test
