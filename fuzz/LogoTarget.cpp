// The fuzz target of the logo reader: any bytes, read whole as the print
// path reads a logo and at thumbnail size as the logo window does. A
// picture that is read is within the logo's limits.
#include "FuzzTargets.h"
#include "contentlists/LogoFiles.h"

#include <QBuffer>
#include <cstdlib>

namespace envelopia::fuzz {

int logo(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer whole;
    whole.setData(input);
    whole.open(QIODevice::ReadOnly);
    if (const std::optional<QImage> picture = readLogoPicture(whole, QStringLiteral("logo"))) {
        if (picture->isNull() || qint64(picture->width()) * picture->height() > kLargestLogoPixels)
            std::abort();
    }
    QBuffer small;
    small.setData(input);
    small.open(QIODevice::ReadOnly);
    if (const std::optional<QImage> thumbnail = readLogoThumbnail(small)) {
        if (thumbnail->width() > 46 || thumbnail->height() > 46)
            std::abort();
    }
    return 0;
}

} // namespace envelopia::fuzz
