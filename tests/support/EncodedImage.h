#pragma once
// An image as the bytes of a picture file.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace envelopia::test {

inline QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

} // namespace envelopia::test
