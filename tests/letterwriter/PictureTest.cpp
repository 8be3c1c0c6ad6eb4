/*
 * Checks the way from a picture file to a picture in the letter: the size it is given, its
 * decoding, the answer to broken files and the insert command in the window. The inputs are made
 * here, with Qt's encoders, giflib or byte by byte, so the expected sizes and colours are known. A
 * conversion can end in three ways that callers must tell apart: with a bitmap, with a failure and
 * its message, or with an empty picture that is no failure.
 */
#include "letterwriter/MemoFixture.h"
#include "letterwriter/MetafilePicture.h"
#include "letterwriter/PictureConversion.h"
#include "letterwriter/PictureDecoding.h"
#include "support/EncodedImage.h"

#include <QBuffer>
#include <QTextBlock>
#include <QUrl>
#include <gif_lib.h>

namespace envelopia::test {
namespace {

// The quarters are red and green above, blue and white below. As all four differ, red at (2, 2)
// also shows that a decoded picture is neither upside down nor mirrored.
QImage quadrants(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, x < w / 2 ? (y < h / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255))
                                           : (y < h / 2 ? qRgb(0, 160, 0) : qRgb(255, 255, 255)));
    return image;
}

// A GIF written with giflib: two colours, the top half red.
QByteArray gifFile(int w, int h, int declaredWidth = -1)
{
    QByteArray out;
    // giflib hands over its output in pieces. UserData is the &out given to EGifOpen(), and
    // returning fewer bytes than length would count as a write error.
    const auto write = [](GifFileType *file, const GifByteType *data, int length) {
        static_cast<QByteArray *>(file->UserData)->append(reinterpret_cast<const char *>(data), length);
        return length;
    };
    int error = 0;
    GifFileType *file = EGifOpen(&out, write, &error);
    GifColorType colours[2] = {{255, 0, 0}, {0, 0, 255}};
    // giflib accepts only colour counts that are powers of two. EGifPutScreenDesc() takes a copy
    // of the map, so this one stays ours to free.
    ColorMapObject *map = GifMakeMapObject(2, colours);
    // declaredWidth lets the header claim a width the image does not have; -1 keeps the true one.
    EGifPutScreenDesc(file, declaredWidth > 0 ? declaredWidth : w, h, 1, 0, map);
    EGifPutImageDesc(file, 0, 0, w, h, false, nullptr);
    QByteArray line(w, '\0');
    for (int y = 0; y < h; ++y) {
        // Pixels are indices into the colour map: 0 is red, 1 is blue.
        line.fill(y < h / 2 ? 0 : 1);
        EGifPutLine(file, reinterpret_cast<GifPixelType *>(line.data()), w);
    }
    EGifCloseFile(file, &error);
    GifFreeMapObject(map);
    return out;
}

// The tolerance holds for each channel by itself and leaves room for JPEG, whose lossy coding
// shifts colours a little.
bool near(QRgb a, QRgb b, int tolerance = 40)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

TEST(PictureSizing, LargePicturesAreSixInchesWideAndOthersTheirNaturalSize)
{
    // At 96 pixels an inch a pixel is 1440 / 96 = 15 twips. 3000 pixels would be 45000 twips, so
    // the width becomes 8640 and the height 8640 * 1500 / 3000 = 4320. 500 pixels give 7500, which
    // fits and is kept.
    EXPECT_EQ(insertedPictureTwips(QSize(3000, 1500), 96), QSize(8640, 4320));
    EXPECT_EQ(insertedPictureTwips(QSize(500, 400), 96), QSize(7500, 6000));
    EXPECT_EQ(insertedPictureTwips(QSize(576, 576), 96), QSize(8640, 8640)); // exactly six inches
    // The natural size would be 1500 x 15000 twips. The height is over the limit, so the width is
    // set to 8640, wider than natural, and the height grows in proportion.
    EXPECT_EQ(insertedPictureTwips(QSize(100, 1000), 96), QSize(8640, 86400)); // too tall: still six inches wide
    // A height of zero gives no proportion to work with; the result is a square.
    EXPECT_EQ(insertedPictureTwips(QSize(1000, 0), 96), QSize(8640, 8640));
    EXPECT_EQ(insertedPictureTwips(QSize(3000, 1499), 96), QSize(8640, 4317));
}

TEST(PictureConversion, EachExtensionInAnyCaseHasItsDecoder)
{
    TempFolder folder;
    const QImage picture = quadrants(64, 32);
    struct Case {
        QString name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QStringLiteral("photo.JpEg"), encoded(picture, "JPEG", 95)},
        {QStringLiteral("photo.jpg"), encoded(picture, "JPEG", 95)},
        {QStringLiteral("plain.BMP"), encoded(picture, "BMP")},
        {QStringLiteral("icon.ico"), encoded(picture.scaled(32, 32), "ICO")},
        {QStringLiteral("anim.Gif"), gifFile(64, 32)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.name));
        const ConvertedPicture converted = convertPicture(folder.write(c.name, c.bytes));
        ASSERT_FALSE(converted.failed) << qPrintable(converted.error);
        // The icon was scaled to 32 x 32 before encoding, so it alone has another width; its red
        // quarter still covers (2, 2).
        EXPECT_EQ(converted.bitmap.width(), c.name.startsWith(u"icon") ? 32 : 64);
        EXPECT_TRUE(near(converted.bitmap.pixel(2, 2), qRgb(255, 0, 0)));
    }
    // A JPEG in a file named otherwise is not taken for a JPEG.
    EXPECT_TRUE(convertPicture(folder.write(QStringLiteral("photo.bmp"), encoded(picture, "JPEG"))).failed);
}

TEST(PictureConversion, EnhancedMetafilesAndUnknownExtensionsGiveAnEmptyPicture)
{
    TempFolder folder;
    for (const char *name : {"drawing.emf", "notes.txt"}) {
        // The content fits neither extension, yet no failure is reported: for these two an empty
        // picture is the regular result.
        const ConvertedPicture converted = convertPicture(folder.write(QString::fromLatin1(name), "anything"));
        EXPECT_FALSE(converted.failed);
        EXPECT_TRUE(converted.bitmap.isNull());
    }
}

TEST(PictureConversion, DamagedOrLyingFilesFailWithoutAPicture)
{
    TempFolder folder;
    const QByteArray jpeg = encoded(quadrants(200, 100), "JPEG");
    QByteArray hugeJpeg = jpeg;
    // The frame header's height and width (after the SOF0 marker) claim 60000 x 60000.
    const qsizetype sof = hugeJpeg.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    // Two marker bytes, a two-byte length and one byte of precision come first, so the height is
    // at sof + 5 and the width at sof + 7, high byte first: 0xEA60 is 60000.
    hugeJpeg[sof + 5] = char(0xEA);
    hugeJpeg[sof + 6] = char(0x60);
    hugeJpeg[sof + 7] = char(0xEA);
    hugeJpeg[sof + 8] = char(0x60);
    QByteArray gif = gifFile(40, 20);
    // In huge.gif the width is declared as 65000, and bytes 8 and 9, the height, are overwritten
    // with the same number, low byte first: 0xFDE8.
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"truncated.jpg", jpeg.left(jpeg.size() / 2)},
        {"huge.jpg", hugeJpeg},
        {"empty.jpg", QByteArray()},
        {"garbage.jpg", QByteArray(500, 'x')},
        {"truncated.gif", gif.left(gif.size() / 2)},
        {"huge.gif", gifFile(40, 20, 65000).replace(8, 2, "\xE8\xFD")},
        {"garbage.gif", QByteArray("GIF89a") + QByteArray(100, '\xff')},
        {"garbage.bmp", QByteArray("BM") + QByteArray(100, '\x7f')},
        {"garbage.wmf", QByteArray(64, '\x01')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ConvertedPicture converted = convertPicture(folder.write(QString::fromLatin1(c.name), c.bytes));
        EXPECT_TRUE(converted.failed);
        EXPECT_FALSE(converted.error.isEmpty());
    }
    EXPECT_TRUE(convertPicture(folder.path(QStringLiteral("gone.jpg"))).failed);
}

// Metafiles store the low byte first: 1000 is 0x03E8 and becomes E8 03.
QByteArray word(int v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF)); }
// The size counts 16-bit words, including the three of the record's own head, and is a 32-bit
// number with its low word first. A record without parameters thus has size 3.
QByteArray record(int function, const QList<int> &params)
{
    QByteArray r;
    const int words = 3 + int(params.size());
    r += word(words) + word(words >> 16) + word(function);
    for (int p : params)
        r += word(p);
    return r;
}

TEST(PictureConversion, AMetafileIsDrawnAtItsOwnSize)
{
    // A placeable metafile of 2 x 1 inches at 1000 units per inch: a blue
    // brush fills the left half with a rectangle.
    QByteArray wmf;
    wmf += QByteArray("\xD7\xCD\xC6\x9A", 4) + word(0) + word(0) + word(0) + word(2000) + word(1000) + word(1000)
           + word(0) + word(0) + word(0);
    wmf += word(1) + word(9) + word(0x300) + word(0) + word(0) + word(2) + word(0) + word(0) + word(0);
    // Metafile records list their parameters in reverse: the height comes before the width here,
    // and the rectangle below gives bottom, right, top, left.
    wmf += record(0x020C, {1000, 2000});                // window extent
    wmf += record(0x02FC, {0, 0x0000, 0x00FF, 0});      // solid brush, blue (COLORREF 0x00FF0000)
    // Objects are numbered in the order they are created, so the brush is 0 and the pen 1.
    wmf += record(0x012D, {0});                         // select it
    wmf += record(0x02FA, {5, 0, 0, 0, 0});             // a null pen
    wmf += record(0x012D, {1});
    wmf += record(0x041B, {1000, 1000, 0, 0});          // rectangle left half
    wmf += record(0, {});
    const QImage image = drawMetafile(wmf);
    ASSERT_EQ(image.size(), QSize(192, 96));
    // The rectangle ends at 1000 units, which is pixel 96; columns 40 and 150 lie well to either
    // side of that edge.
    EXPECT_TRUE(near(image.pixel(40, 50), qRgb(0, 0, 255)));
    EXPECT_TRUE(near(image.pixel(150, 50), qRgb(255, 255, 255)));
}

using InsertPicture = MemoFixture;

TEST_F(InsertPicture, TheDialogStartsInTheDataFolderAndThePictureIsSized)
{
    const QString big = data.write(QStringLiteral("wide.bmp"), encoded(quadrants(3000, 1500), "BMP"));
    const QString small = data.write(QStringLiteral("small.PNG.jpg"), encoded(quadrants(500, 400), "JPEG"));
    dialogs.files = {big, small, data.write(QStringLiteral("vector.emf"), "EMF")};
    for (int i = 0; i < 3; ++i)
        form().action(QStringLiteral("&Picture"))->trigger();
    ASSERT_EQ(dialogs.filesAsked.size(), 3);
    EXPECT_EQ(dialogs.filesAsked[0].folder, data.path());
    EXPECT_TRUE(dialogs.filesAsked[0].filter.startsWith(QStringLiteral("All (*.jpg *.jpeg *.gif *.bmp *.ico *.emf *.wmf)")));
    QList<QSizeF> sizes;
    // The three pictures are inserted into one paragraph, so walking the fragments of the first
    // block meets them in order.
    for (auto it = document().begin().begin(); !it.atEnd(); ++it) {
        const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
        if (f.isValid())
            sizes.append(QSizeF(f.width(), f.height()));
    }
    // In document units of 15 twips: 8640 x 4320, 7500 x 6000, and empty.
    EXPECT_EQ(sizes, (QList<QSizeF>{QSizeF(576, 288), QSizeF(500, 400), QSizeF(0, 0)}));
    // The entry is looked up by the caption it must have after the insert, so finding it is
    // already part of the check.
    EXPECT_EQ(form().action(QStringLiteral("Undo: Insert Picture"))->text(), QStringLiteral("Undo: Insert Picture"));
}

TEST_F(InsertPicture, APictureThatCannotBeDecodedEndsTheCommand)
{
    dialogs.files = {data.write(QStringLiteral("broken.jpg"), "not a picture")};
    form().action(QStringLiteral("&Picture"))->trigger();
    EXPECT_TRUE(document().toPlainText().isEmpty());
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_TRUE(dialogs.requests[0].text.contains(QStringLiteral("broken.jpg")));
    // Cancel ends it too.
    form().action(QStringLiteral("&Picture"))->trigger();
    // The one scripted file was used up by the first command, so this dialog returns none. The
    // count still at 1 shows that no second message came.
    EXPECT_EQ(dialogs.requests.size(), 1);
}

} // namespace
} // namespace envelopia::test
