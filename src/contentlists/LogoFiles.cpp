/*
 * Finds the logo pictures of a folder, works out where their thumbnails go, and decodes them
 * either whole or at thumbnail size. Both decoders pass through openLogoReader(), which settles
 * the format from the content before a pixel is read. The size check comes next, while only the
 * picture's header has been looked at, and the decoding last.
 */
#include "contentlists/LogoFiles.h"

#include "common/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <cmath>

namespace envelopia {
namespace {

constexpr int kThumbnail = 46;
constexpr int kPanel = 50;
constexpr int kFirst = 10;
constexpr int kPitch = 60;

} // namespace

QStringList logoFilesIn(const QString &folder)
{
    const QDir dir(folder);
    QStringList files;
    // One listing per group keeps the groups in this order; "*.jpg" and "*.jpeg" share a listing,
    // so those two are mixed as the folder gives them.
    for (const QStringList &patterns : {QStringList{QStringLiteral("*.bmp")}, QStringList{QStringLiteral("*.png")},
                                        QStringList{QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}}) {
        for (const QString &name : dir.entryList(patterns, QDir::Files, QDir::Unsorted))
            files << dir.filePath(name);
    }
    return files;
}

QSize logoThumbnailSize(QSize natural)
{
    const double w = natural.width();
    const double h = natural.height();
    if (w <= 0 || h <= 0)
        return {};
    // A 200 x 100 picture becomes 46 x 23. A square one takes the branch below and becomes 46 x
    // 46.
    if (h < w)
        return {kThumbnail, int(std::lround(kThumbnail * h / w))};
    return {int(std::lround(kThumbnail * w / h)), kThumbnail};
}

QPoint logoThumbnailOffset(QSize thumbnail)
{
    // A 46 x 23 thumbnail sits at (2, 13), the odd pixel left over going below it.
    return {(kPanel - thumbnail.width()) / 2, (kPanel - thumbnail.height()) / 2};
}

QList<QPoint> logoThumbnailPositions(int count, int boxWidth)
{
    QList<QPoint> positions;
    int x = kFirst;
    int y = kFirst;
    // In a box 300 wide the panels stand at x = 10, 70, 130 and 190. At 190 the test 290 < 300
    // holds, so the fifth goes to (10, 70). The first panel is exempt from the test, so a narrow
    // box still gets two in its first row.
    for (int i = 0; i < count; ++i) {
        positions.append({x, y});
        // After any thumbnail but the first, a row that cannot take another
        // one ends.
        if (i > 0 && boxWidth - 10 < x + 110) {
            y += kPitch;
            x = kFirst;
        } else {
            x += kPitch;
        }
    }
    return positions;
}

namespace {

// The reader of a logo's bytes: only for a BMP, PNG or JPEG picture.
bool openLogoReader(QImageReader &reader, QIODevice &device)
{
    const QByteArray format = QImageReader::imageFormat(&device);
    if (format != "bmp" && format != "png" && format != "jpeg")
        return false;
    reader.setDevice(&device);
    reader.setFormat(format);
    // read() then returns the picture upright, but size() still gives the sides as stored, which
    // is why readLogoThumbnail() swaps them itself.
    reader.setAutoTransform(true);
    return true;
}

} // namespace

std::optional<QImage> readLogoPicture(const QString &path, QString *error)
{
    QFile file(path);
    if (const FileOpening opening = openRegularFile(file, kLargestDataFile); !opening) {
        if (error)
            *error = QStringLiteral("The picture ") + opening.error;
        return std::nullopt;
    }
    return readLogoPicture(file, path, error);
}

std::optional<QImage> readLogoPicture(QIODevice &device, const QString &name, QString *error)
{
    QImageReader reader;
    if (!openLogoReader(reader, device)) {
        if (error)
            *error = QStringLiteral("%1 cannot be read as a picture: it is no BMP, PNG or JPEG picture").arg(name);
        return std::nullopt;
    }
    const QSize size = reader.size();
    // The product is taken in 64 bits, because 50,000 x 50,000 would already overflow an int.
    if (size.isValid() && qint64(size.width()) * size.height() > kLargestLogoPixels) {
        if (error)
            *error = QStringLiteral("%1 is %2 x %3 pixels, larger than a logo may be").arg(name).arg(size.width()).arg(size.height());
        return std::nullopt;
    }
    QImage picture = reader.read();
    if (picture.isNull()) {
        if (error)
            *error = QStringLiteral("%1 cannot be read as a picture: %2").arg(name, reader.errorString());
        return std::nullopt;
    }
    return picture;
}

std::optional<QImage> readLogoThumbnail(QIODevice &device)
{
    QImageReader reader;
    if (!openLogoReader(reader, device))
        return std::nullopt;
    QSize natural = reader.size();
    if (!natural.isValid() || qint64(natural.width()) * natural.height() > kLargestLogoPixels)
        return std::nullopt;
    // Turned by its orientation tag, the picture's sides change places.
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        natural.transpose();
    const QSize thumbnail = logoThumbnailSize(natural);
    // Scaling happens before the turn, so the decoder needs the sides as stored. A photo stored as
    // 4000 x 3000 with a quarter turn counts as 3000 x 4000, gives a 35 x 46 thumbnail, and is
    // decoded at 46 x 35. The Rotate90 bit is also set for a turn by 270 degrees and for the
    // mirrored quarter turns.
    reader.setScaledSize(reader.transformation() & QImageIOHandler::TransformationRotate90 ? thumbnail.transposed()
                                                                                            : thumbnail);
    QImage picture = reader.read();
    if (picture.isNull())
        return std::nullopt;
    // Callers get exactly the computed size; the proportions are already in it, so the aspect
    // ratio can be ignored here.
    if (picture.size() != thumbnail)
        picture = picture.scaled(thumbnail, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

} // namespace envelopia
