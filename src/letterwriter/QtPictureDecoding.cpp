// Pictures that Qt's own readers decode, and the bitmaps rich text embeds.
#include "letterwriter/PictureDecoding.h"


#include <QBuffer>
#include <QImageReader>

namespace envelopia {

QImage decodePicture(const QByteArray &data, const char *format, qint64 maxPixels)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maxPixels)
        return {};
    return reader.read();
}

QSize pictureSize(const QByteArray &data, const char *format)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, format).size();
}

QImage decodeDib(const QByteArray &data)
{
    // The information header gives what the file header would: where the
    // bits start, after the header, the colour masks and the colour table.
    if (data.size() < 40)
        return {};
    const auto u32 = [&](int at) { return quint32(uchar(data[at])) | quint32(uchar(data[at + 1])) << 8
                                          | quint32(uchar(data[at + 2])) << 16 | quint32(uchar(data[at + 3])) << 24; };
    const quint32 headerSize = u32(0);
    if (headerSize < 40 || headerSize > quint32(data.size()))
        return {};
    const int bitCount = uchar(data[14]) | uchar(data[15]) << 8;
    const quint32 compression = u32(16);
    quint32 colours = u32(32);
    if (colours == 0 && bitCount <= 8)
        colours = 1u << bitCount;
    if (colours > 256)
        return {};
    const quint32 masks = (headerSize == 40 && (compression == 3 || compression == 6)) ? 12 : 0;
    const quint32 bitsOffset = 14 + headerSize + masks + colours * 4;
    QByteArray file("BM", 2);
    const quint32 fileSize = quint32(14 + data.size());
    for (quint32 v : {fileSize, 0u, bitsOffset})
        for (int i = 0; i < 4; ++i)
            file.append(char(v >> (8 * i)));
    file.append(data);
    return decodePicture(file, "BMP");
}

} // namespace envelopia
