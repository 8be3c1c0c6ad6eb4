#pragma once
// The logo pictures of a folder and how the logo window lays them out:
// thumbnail sizes, their place in the grid, and a reader that refuses
// pictures too large to decode safely.
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class QIODevice;

namespace envelopia {

// Pictures above this many pixels are refused before they are decoded (a
// tiny file may claim a huge picture).
inline constexpr qint64 kLargestLogoPixels = 100'000'000;

// The pictures of `folder`: ".BMP" first, then ".PNG", ".JPG" and ".JPEG",
// each in the folder's own order, extensions in any case. None for a folder
// that is gone or cannot be read.
QStringList logoFilesIn(const QString &folder);

// A picture at thumbnail size: 46 pixels on its longer side, the other side
// in proportion, rounded to the nearest pixel.
QSize logoThumbnailSize(QSize natural);
// Where a picture of thumbnail size sits inside its 50 x 50 panel.
QPoint logoThumbnailOffset(QSize thumbnail);
// The panels' top-left corners, row by row, in a scroll box `boxWidth` wide.
QList<QPoint> logoThumbnailPositions(int count, int boxWidth);

// The picture, or nothing with the reason: a file that is no picture, is
// damaged, or holds more than kLargestLogoPixels. A logo is a BMP, PNG or
// JPEG picture, told from its bytes, never its name: other kinds are
// refused, so outside files meet only these three decoders whatever image
// plug-ins the machine has.
std::optional<QImage> readLogoPicture(const QString &path, QString *error = nullptr);
// The same from an open device; `name` is what the reason calls it.
std::optional<QImage> readLogoPicture(QIODevice &device, const QString &name, QString *error = nullptr);
// The picture at thumbnail size, scaled while it is decoded (a
// 12-megapixel photo is never held whole); nothing when it cannot be read.
std::optional<QImage> readLogoThumbnail(QIODevice &device);

} // namespace envelopia
