// A letter's pictures keep the form they came in: a photo stays its JPEG,
// metafiles are kept whole, and what the writer writes always reads back.
#include "letterwriter/EnhancedMetafile.h"
#include "letterwriter/LetterFiles.h"
#include "letterwriter/PictureSource.h"
#include "letterwriter/RtfReader.h"
#include "letterwriter/RtfWriter.h"
#include "support/EncodedImage.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

namespace envelopia::test {
namespace {

// The pictures of a document, in order, with what they keep of their source.
QList<QTextImageFormat> picturesOf(const QTextDocument &document)
{
    // Walks every fragment of every block, since a picture sits in the text as a character with an
    // image format.
    QList<QTextImageFormat> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                pictures << it.fragment().charFormat().toImageFormat();
        }
    }
    return pictures;
}

// Wraps the bytes as hex in a small rich-text letter. The goal sizes are in twips, so 1440 by 720
// asks for a picture one inch wide and half an inch high, whatever the data says.
QByteArray letterWithPicture(const char *kind, const QByteArray &data)
{
    return QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard Logo: {\\pict\\") + kind
        + "\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 " + data.toHex() + "}\\par}";
}

TEST(LetterPictures, EachPictureGoesBackInTheFormItCameIn)
{
    QImage quadrants(40, 20, QImage::Format_RGB32);
    quadrants.fill(Qt::darkGreen);
    // A Windows metafile without the placeable header, as rich text holds it:
    // the header record, a window extent and the end.
    const auto word = [](int v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF)); };
    // word() puts the low byte first, so 0x020C becomes 0C 02. The header takes the first nine
    // words, the extent record the next five and the end record the last three.
    const QByteArray wmf = word(1) + word(9) + word(0x300) + word(14) + word(0) + word(0) + word(5) + word(0) + word(0)
        + word(5) + word(0) + word(0x020C) + word(100) + word(200) + word(3) + word(0) + word(0);
    // kind is the control word the picture is read with, written the one expected when it is
    // saved.
    struct Case { const char *kind; QByteArray data; PictureForm form; const char *written; };
    const Case cases[] = {
        {"jpegblip", encoded(quadrants, "JPEG", 80), PictureForm::Jpeg, "\\jpegblip"},
        {"pngblip", encoded(quadrants, "PNG"), PictureForm::Png, "\\pngblip"},
        {"wmetafile8", wmf, PictureForm::Wmf, "\\wmetafile8"},
        {"emfblip", QByteArray("\x01\0\0\0", 4) + " an enhanced metafile the writer does not draw", PictureForm::Emf, "\\emfblip"},
    };
    for (const Case &c : cases) {
        QTextDocument document;
        readRtf(letterWithPicture(c.kind, c.data), document);
        const QList<QTextImageFormat> pictures = picturesOf(document);
        ASSERT_EQ(pictures.size(), 1) << c.kind << ": shown, if only as an empty frame";
        const std::optional<PictureSource> source = pictureSource(pictures[0]);
        // The source is optional, so the test stops here before it is dereferenced.
        ASSERT_TRUE(source) << c.kind;
        EXPECT_EQ(source->form, c.form) << c.kind;
        EXPECT_EQ(source->data, c.data) << c.kind;

        const QByteArray written = writeRtf(document, LetterPage{});
        EXPECT_TRUE(written.contains(c.written)) << c.kind;
        // The search covers the first 100 hex digits, which is 50 bytes at most; the comparison
        // after reading back covers all the data.
        EXPECT_TRUE(written.contains(c.data.toHex().left(100))) << c.kind << ": the same bytes";
        QTextDocument again;
        readRtf(written, again);
        const QList<QTextImageFormat> back = picturesOf(again);
        ASSERT_EQ(back.size(), 1) << c.kind;
        EXPECT_EQ(pictureSource(back[0])->data, c.data) << c.kind;
        EXPECT_NEAR(back[0].width(), pictures[0].width(), 0.5) << c.kind;
    }
}

TEST(LetterPictures, APictureOfMorePixelsThanShownWholeIsKeptShownReducedAndSavedWhole)
{
    // The limit made small so a small picture is "too large".
    RtfLimits limits;
    // The photo has 200 * 150 = 30000 pixels, three times the limit. At half its size it has 100 *
    // 75 = 7500 and fits.
    limits.maxPicturePixels = 10000;
    QImage photo(200, 150, QImage::Format_RGB32);
    photo.fill(Qt::darkBlue);
    struct Case { const char *kind; QByteArray data; QSize shown; };
    const Case cases[] = {
        {"jpegblip", encoded(photo, "JPEG", 80), QSize(100, 75)}, // decoded at half its size
        {"pngblip", encoded(photo, "PNG"), QSize()},              // a frame of its size
    };
    for (const Case &c : cases) {
        // No goal size is given, so the size on the page has to come from the picture itself.
        const QByteArray rtf = QByteArray("{\\rtf1\\ansi\\pard {\\pict\\") + c.kind + " " + c.data.toHex() + "}\\par}";
        QTextDocument document;
        readRtf(rtf, document, limits);
        const QList<QTextImageFormat> pictures = picturesOf(document);
        ASSERT_EQ(pictures.size(), 1) << c.kind << ": never dropped";
        EXPECT_EQ(pictureSource(pictures[0])->data, c.data) << c.kind << ": its bytes kept";
        // The image to show is a document resource found by the format's name, separate from the
        // kept source bytes. That is why it can be smaller than the picture that is saved.
        const QImage shown = document.resource(QTextDocument::ImageResource, QUrl(pictures[0].name())).value<QImage>();
        // A default QSize is not valid, so the PNG case skips the check of the reduced size.
        if (c.shown.isValid()) {
            EXPECT_EQ(shown.size(), c.shown) << c.kind;
        }
        EXPECT_NEAR(pictures[0].width(), 200, 0.5) << c.kind << ": at its own size, not the reduced copy's";
        EXPECT_NEAR(pictures[0].height(), 150, 0.5) << c.kind;
        QTextDocument again;
        // Reading back under the same small limit shows that the writer took the kept bytes and
        // not the reduced image.
        readRtf(writeRtf(document, LetterPage{}), again, limits);
        ASSERT_EQ(picturesOf(again).size(), 1) << c.kind;
        EXPECT_EQ(pictureSource(picturesOf(again)[0])->data, c.data) << c.kind << ": saved whole";
    }
}

// An enhanced metafile as office suites write a logo: a red rectangle and a
// bitmap of blue, on a picture of 100 by 50 pixels.
QByteArray logoMetafile()
{
    // Four bytes, lowest first, as metafiles store their numbers.
    const auto u32 = [](quint32 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char((v >> (8 * i)) & 0xFF);
        return b;
    };
    // The stored size counts the type and size fields too, hence the 8 added to the body.
    const auto record = [&](quint32 type, const QByteArray &body) { return u32(type) + u32(quint32(8 + body.size())) + body; };
    // The bounds include their last pixel, so 0 to 99 and 0 to 49 make 100 by 50. The frame
    // agrees: 26.46 mm at 960 pixels per 254 mm is 100 pixels.
    QByteArray header = u32(0) + u32(0) + u32(99) + u32(49)           // bounds
                        + u32(0) + u32(0) + u32(2646) + u32(1323)     // frame, hundredths of a millimetre
                        + u32(0x464D4520) + u32(0x10000) + u32(0) + u32(0) + u32(2) + u32(0)
                        + u32(0) + u32(0) + u32(960) + u32(960) + u32(254) + u32(254); // device: pixels, millimetres
    // The values above fill 80 bytes; the rest of the header is padded with zeros.
    header.resize(100, '\0');
    QByteArray info = u32(40) + u32(2) + u32(1) + QByteArray("\x01\0\x18\0", 4) + u32(0) + u32(8) + u32(0) + u32(0)
                      + u32(0) + u32(0);
    // Two pixels of three bytes take 6 bytes, and the last two zeros pad the row to a multiple of
    // four.
    const QByteArray bits("\xff\0\0\xff\0\0\0\0", 8); // two blue pixels, blue green red
    // Offsets count from the start of the record. Its 8 leading bytes and the 72 of this block put
    // the 40-byte bitmap header at 80 and the 8 bytes of pixels at 120. Changing the length of any
    // part means changing these numbers.
    const QByteArray blit = u32(0) + u32(0) + u32(0) + u32(0)              // bounds
                            + u32(50) + u32(0) + u32(0) + u32(0) + u32(2) + u32(1) // destination, source
                            + u32(80) + u32(40) + u32(120) + u32(8) + u32(0) + u32(0xCC0020) + u32(50) + u32(50);
    // Order matters: the brush is created as object 1, then selected, and only then does the
    // rectangle use it.
    return record(1, header) + record(39, u32(1) + u32(0) + QByteArray("\xff\0\0\0", 4) + u32(0))
           + record(37, u32(1)) + record(37, u32(0x80000008)) + record(43, u32(0) + u32(0) + u32(49) + u32(49))
           + record(81, blit + info + bits) + record(14, u32(0) + u32(16) + u32(20));
}

TEST(LetterPictures, AnEnhancedMetafileIsDrawnAndOneThatCannotBeSaysSo)
{
    const QImage drawn = drawEnhancedMetafile(logoMetafile());
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.size(), QSize(100, 50));
    EXPECT_EQ(QColor(drawn.pixel(20, 25)), QColor(Qt::red)) << "the rectangle";
    EXPECT_EQ(QColor(drawn.pixel(75, 25)), QColor(Qt::blue)) << "the bitmap";

    QTextDocument document;
    readRtf(letterWithPicture("emfblip", logoMetafile()), document);
    const QList<QTextImageFormat> pictures = picturesOf(document);
    ASSERT_EQ(pictures.size(), 1);
    const QImage shown = document.resource(QTextDocument::ImageResource, QUrl(pictures[0].name())).value<QImage>();
    // A fifth across and halfway down is the same spot as (20, 25) above, but it holds for
    // whatever size the shown image has.
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 5, shown.height() / 2)), QColor(Qt::red)) << "shown as drawn";
    EXPECT_EQ(pictureSource(pictures[0])->data, logoMetafile()) << "kept whole for the save";

    // The length is passed because the data contains zero bytes, at which a plain C string would
    // end.
    EXPECT_TRUE(drawEnhancedMetafile(QByteArray("\x01\0\0\0 not an enhanced metafile", 30)).isNull());
}

TEST(LetterPictures, APhotoLetterStaysTheSizeOfItsPhotoThroughSaveAndOpen)
{
    // A 5000 x 3500 photo: noise over a gradient, so it compresses as badly
    // as a real one.
    QImage photo(5000, 3500, QImage::Format_RGB32);
    // A fixed seed gives the same noise, and so the same photo, on each run.
    QRandomGenerator random(7);
    for (int y = 0; y < photo.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(photo.scanLine(y));
        // Noise stays within 63 and the gradient within 191 for its channel (4999 * 192 / 5000 is
        // 191), so combining them never exceeds 255 or spills into the next colour.
        for (int x = 0; x < photo.width(); ++x)
            line[x] = 0xFF000000u | (random.generate() & 0x3F3F3Fu) | quint32((x * 192 / 5000) << 16) | quint32(y * 192 / 3500);
    }
    const QByteArray jpeg = encoded(photo, "JPEG", 90);
    // The size comparison at the end says something only if the photo is heavy, here over one
    // mebibyte.
    ASSERT_GT(jpeg.size(), 1 << 20);

    QTextDocument document;
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("photo")), photo);
    QTextImageFormat format;
    format.setName(QStringLiteral("photo"));
    format.setWidth(576);
    format.setHeight(403);
    // The source has to be attached before insertImage(), because the document keeps its own copy
    // of the format.
    keepPictureSource(format, {PictureForm::Jpeg, jpeg});
    QTextCursor(&document).insertImage(format);

    TempFolder folder;
    const QString first = folder.path(QStringLiteral("photo.rtf"));
    const QString second = folder.path(QStringLiteral("photo-again.rtf"));
    saveLetter(first, document, LetterPage{});
    QTextDocument reopened;
    const LoadedLetter loaded = loadLetter(first, reopened);
    ASSERT_TRUE(loaded.ok) << qPrintable(loaded.error);
    const QList<QTextImageFormat> pictures = picturesOf(reopened);
    ASSERT_EQ(pictures.size(), 1) << "the picture is still there";
    EXPECT_EQ(reopened.resource(QTextDocument::ImageResource, QUrl(pictures[0].name())).value<QImage>().size(),
              QSize(5000, 3500));
    // Saving what was reopened, rather than the first document, also catches a loss that happens
    // while reading.
    saveLetter(second, reopened, LetterPage{});
    const qint64 size = QFileInfo(second).size();
    // Hex needs two characters for each byte and would reach twice the JPEG's size, so a limit of
    // one and a half times requires the bytes to be stored raw.
    EXPECT_LE(size, jpeg.size() * 3 / 2) << "never re-encoded, never doubled";
    EXPECT_GE(size, jpeg.size());
}

TEST(LetterPictures, APictureTooLargeToKeepRefusesTheFileAndLeavesTheLetterAsItWas)
{
    TempFolder folder;
    // 33 MiB, just over the 32 MB named in the error.
    const QByteArray huge(33 << 20, '\x5a');
    // After \bin come the byte count, one space and then the raw bytes, so the file stays near 33
    // MiB instead of doubling as hex.
    const QString path = folder.write(QStringLiteral("huge.rtf"), "{\\rtf1\\ansi{\\pict\\jpegblip\\bin" +
                                                                       QByteArray::number(huge.size()) + ' ' + huge + "}}");
    QTextDocument document(QStringLiteral("The letter being written."));
    const LoadedLetter loaded = loadLetter(path, document);
    EXPECT_FALSE(loaded.ok);
    EXPECT_TRUE(loaded.error.contains(QStringLiteral("larger than 32 MB"))) << qPrintable(loaded.error);
    // A refused file must not leave the document emptied or half filled.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("The letter being written."));
}

} // namespace
} // namespace envelopia::test
