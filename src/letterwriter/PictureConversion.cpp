/*
 * Turns a picture file into a bitmap and works out the size at which it goes into the letter.
 * convertPicture picks a decoder by the file's extension and reports trouble through the fields of
 * its result. insertedPictureTwips is plain arithmetic on pixel counts and touches no file.
 */
#include "letterwriter/PictureConversion.h"

#include "common/RegularFile.h"

#include "letterwriter/LetterPage.h"
#include "letterwriter/MetafilePicture.h"
#include "letterwriter/PictureDecoding.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace envelopia {

namespace {

constexpr qint64 kMaxPictureFile = 256LL * 1024 * 1024;

} // namespace

ConvertedPicture convertPicture(const QString &path)
{
    ConvertedPicture result;
    const QString suffix = QFileInfo(path).suffix().toLower();
    static const QStringList known = {QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                      QStringLiteral("gif"), QStringLiteral("wmf"), QStringLiteral("ico")};
    // This returns before the file is opened and with failed still false, which tells an extension
    // without a rule from a broken picture.
    if (!known.contains(suffix))
        return result;
    FileOpening opening;
    const auto read = readRegularFile(path, kMaxPictureFile, &opening);
    if (!read) {
        result.failed = true;
        result.error = opening.outcome == FileOpening::TooLarge ? QStringLiteral("picture too large") : opening.error;
        return result;
    }
    const QByteArray &data = *read;
    if (suffix == u"jpg" || suffix == u"jpeg") {
        DecodedPicture decoded = decodeJpeg(data);
        result.bitmap = decoded.image;
        result.error = decoded.error;
    } else if (suffix == u"gif") {
        DecodedPicture decoded = decodeGif(data);
        result.bitmap = decoded.image;
        result.error = decoded.error;
    } else if (suffix == u"wmf") {
        result.bitmap = drawMetafile(data);
    } else {
        result.bitmap = decodePicture(data, suffix == u"bmp" ? "BMP" : "ICO");
    }
    result.failed = result.bitmap.isNull();
    // A decoder's own error text is kept; the general one serves the branches that give only a
    // bitmap.
    if (result.failed && result.error.isEmpty())
        result.error = QStringLiteral("the picture cannot be read");
    return result;
}

QSize insertedPictureTwips(QSize pixels, int pixelsPerInch)
{
    const int limit = pixelsPerInch * 6;
    // At 96 pixels an inch the limit is 576, so 1152 by 576 pixels has the ratio 2 and becomes
    // 8640 by 4320 twips.
    if (pixels.width() > limit || pixels.height() > limit) {
        constexpr int sixInches = 6 * kTwipsPerInch;
        // Without a height there is no ratio to divide by, so a square is returned.
        if (pixels.height() == 0)
            return {sixInches, sixInches};
        const double ratio = double(pixels.width()) / pixels.height();
        return {sixInches, int(std::lround(sixInches / ratio))};
    }
    return {int(std::lround(double(pixels.width()) * kTwipsPerInch / pixelsPerInch)),
            int(std::lround(double(pixels.height()) * kTwipsPerInch / pixelsPerInch))};
}

} // namespace envelopia
