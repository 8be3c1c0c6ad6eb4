/*
 * Tests the functions behind the logo window without opening it: the size and place of thumbnails,
 * the order in which a folder's pictures are listed, and the reading of one picture. The pictures
 * are encoded in memory and written to a temporary folder. Damaged ones are made by altering or
 * cutting those bytes, so each refusal can be tied to one known defect.
 */
#include "contentlists/LogoFiles.h"
#include "support/QtValuePrinting.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace envelopia;
using envelopia::test::TempFolder;

namespace {

QByteArray picture(const char *format, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The PNG chunk checksum (CRC-32 of ISO 3309).
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // Works bit by bit without a table. 0u - (crc & 1u) is all ones when the low bit is set
        // and zero otherwise, so the polynomial is mixed in only for a set bit.
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

} // namespace

TEST(LogoFiles, thumbnailsKeepTheirShapeInsideTheirPanel)
{
    struct Case { QSize natural, thumbnail; QPoint offset; };
    // The longer side becomes 46 and the offset centres the result in a panel of 50. For 1200 x
    // 300 the height is 46 * 300 / 1200 = 11.5, rounded to 12, and the offset is (50 - 12) / 2 =
    // 19. A 3 x 1000 picture rounds to no width at all.
    const Case cases[] = {
        {{200, 100}, {46, 23}, {2, 13}}, {{100, 200}, {23, 46}, {13, 2}}, {{1, 1}, {46, 46}, {2, 2}},
        {{1200, 300}, {46, 12}, {2, 19}}, {{3, 1000}, {0, 46}, {25, 2}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(logoThumbnailSize(c.natural), c.thumbnail) << c.natural.width() << "x" << c.natural.height();
        EXPECT_EQ(logoThumbnailOffset(c.thumbnail), c.offset);
    }
    EXPECT_TRUE(logoThumbnailSize(QSize(0, 10)).isEmpty());
}

TEST(LogoFiles, aRowEndsWhenTheScrollBoxCannotTakeAnotherThumbnail)
{
    // Places are 60 apart both ways, starting at 10, so the sixth picture opens the second row at
    // y = 70.
    const QList<QPoint> at = logoThumbnailPositions(7, 331);
    EXPECT_EQ(at.mid(0, 5), (QList<QPoint>{{10, 10}, {70, 10}, {130, 10}, {190, 10}, {250, 10}}));
    EXPECT_EQ(at[5], QPoint(10, 70));
    EXPECT_EQ(logoThumbnailPositions(3, 100), (QList<QPoint>{{10, 10}, {70, 10}, {10, 70}})) << "a narrow box";
}

TEST(LogoFiles, bitmapsComeFirstThenPngAndJpegInAnyCase)
{
    TempFolder dir;
    dir.write(QStringLiteral("logos/b.PNG"), picture("PNG", {4, 4}));
    dir.write(QStringLiteral("logos/a.bmp"), picture("BMP", {4, 4}));
    dir.write(QStringLiteral("logos/c.JpEg"), picture("JPEG", {4, 4}));
    dir.write(QStringLiteral("logos/d.Bmp"), picture("BMP", {4, 4}));
    dir.write(QStringLiteral("logos/notes.txt"), "x");
    QStringList names;
    for (const QString &file : logoFilesIn(dir.path(QStringLiteral("logos"))))
        names << QFileInfo(file).fileName();
    ASSERT_EQ(names.size(), 4);
    // Compared as a set, since the order of the two bitmaps between themselves is not part of the
    // check.
    EXPECT_EQ(QSet<QString>(names.begin(), names.begin() + 2), (QSet<QString>{"a.bmp", "d.Bmp"}));
    EXPECT_EQ(names.mid(2), (QStringList{"b.PNG", "c.JpEg"}));
    EXPECT_TRUE(logoFilesIn(dir.path(QStringLiteral("gone"))).isEmpty());
}

TEST(LogoFiles, picturesThatAreDamagedEmptyOrHugeAreRefusedWithAReason)
{
    TempFolder dir;
    const QString good = dir.write(QStringLiteral("good.png"), picture("PNG", {1200, 300}));
    EXPECT_EQ(readLogoPicture(good).value_or(QImage()).size(), QSize(1200, 300)) << "read at full resolution";

    // A PNG whose header claims 20,000 x 20,000 pixels over a picture of one.
    QByteArray huge = picture("PNG", {1, 1});
    // Width and height sit at bytes 16 and 20 of a PNG, high byte first; 00 00 4E 20 is 20,000.
    for (const int at : {16, 20}) {
        huge[at] = 0;
        huge[at + 1] = 0;
        huge[at + 2] = char(0x4E);
        huge[at + 3] = char(0x20);
    }
    // The checksum must match the altered header, or a decoder could reject the chunk as corrupt
    // and the size would not be what is tested. It covers 4 bytes of type and 13 of data, and is
    // stored at byte 29.
    const quint32 crc = crc32(huge.mid(12, 17)); // the header chunk's type and data
    for (int i = 0; i < 4; ++i)
        huge[29 + i] = char(crc >> (24 - 8 * i));
    // The header chunk ends at byte 33, so the cut leaves it whole and the loss falls in what
    // follows.
    const QByteArray truncated = picture("PNG", {64, 64}).left(60);
    struct Case { const char *name; QByteArray bytes; const char *reason; };
    // A picture of another kind under a logo's name: only the three logo
    // decoders read outside files, whatever plug-ins the machine has.
    const QByteArray xpm = "/* XPM */\nstatic const char *dot[] = {\"1 1 1 1\", \"a c #FF0000\", \"a\"};\n";
    // Proves that the sample is a valid picture, so its refusal below comes from the limit on
    // formats.
    ASSERT_FALSE(QImage::fromData(xpm).isNull()) << "the toolkit itself reads it";
    const Case cases[] = {{"huge.png", huge, "20000 x 20000"}, {"cut.png", truncated, "cannot be read"},
                          {"empty.bmp", QByteArray(), "cannot be read"}, {"text.jpg", "not a picture", "cannot be read"},
                          {"dot.bmp", xpm, "no BMP, PNG or JPEG"}};
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(readLogoPicture(dir.write(QLatin1String(c.name), c.bytes), &error)) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.name << ": " << qPrintable(error);
    }
}
