#pragma once
// Decoders for the pictures a letter takes. JPEG goes through libjpeg and
// GIF through giflib directly; BMP, ICO and PNG through Qt's readers. Each
// refuses a picture larger than kMaxPicturePixels before allocating it, and
// a file that ends early or is not what it claims gives no picture.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace envelopia {

inline constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;

struct DecodedPicture {
    QImage image;  // null when the data could not be decoded
    QString error; // why, for the log and the tests
};

DecodedPicture decodeJpeg(const QByteArray &data);
// A JPEG larger than `maxPixels` decoded at a half, a quarter or an eighth
// of its size, whichever first fits (the library decodes it that small
// without ever holding the whole).
DecodedPicture decodeJpegReduced(const QByteArray &data, qint64 maxPixels = kMaxPicturePixels);
// The first image of the file, on its logical screen.
DecodedPicture decodeGif(const QByteArray &data);
// A device-independent bitmap as rich text stores it: the bitmap's
// information header, colour table and bits, without the file header.
QImage decodeDib(const QByteArray &data);
// PNG, BMP, ICO and the other formats Qt reads; `format` names it. A
// picture of more than `maxPixels` is not decoded.
QImage decodePicture(const QByteArray &data, const char *format, qint64 maxPixels = kMaxPicturePixels);
// The picture's size as its header gives it; invalid when it has none.
QSize pictureSize(const QByteArray &data, const char *format);

} // namespace envelopia
