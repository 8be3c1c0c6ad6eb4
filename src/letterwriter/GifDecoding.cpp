// GIF pictures through giflib: the first image, drawn on the file's logical
// screen with its transparent colour left clear. Sizes are checked before
// anything is allocated, so a file that lies about its size costs nothing.
#include "letterwriter/PictureDecoding.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace envelopia {

namespace {

// The place giflib has reached in the data. It holds a reference, so the byte array must outlive
// the reader.
struct MemoryReader {
    const QByteArray &data;
    qsizetype position = 0;
};

// giflib's read callback, which finds the reader in the UserData given to DGifOpen. Near the end
// it hands over what is left: with 10 bytes remaining and 16 asked for, it copies and returns 10,
// and after that 0.
int readFromMemory(GifFileType *file, GifByteType *buffer, int length)
{
    auto *reader = static_cast<MemoryReader *>(file->UserData);
    const qsizetype count = std::clamp<qsizetype>(reader->data.size() - reader->position, 0, length);
    std::memcpy(buffer, reader->data.constData() + reader->position, size_t(count));
    reader->position += count;
    return int(count);
}

// Lets a unique_ptr close the giflib handle on every way out of decodeGif; an error on closing is
// dropped.
struct GifCloser {
    void operator()(GifFileType *file) const
    {
        int error = 0;
        DGifCloseFile(file, &error);
    }
};

QString gifError(int code)
{
    const char *text = GifErrorString(code);
    // GifErrorString gives null for a code it does not know, so the number is shown instead.
    return text ? QString::fromLatin1(text) : QStringLiteral("GIF error %1").arg(code);
}

} // namespace

// Walks the file's records until the first image and returns there; later frames are not read.
// Each failure returns with error set and the image still null, as the image is handed over only
// once all its rows are in.
DecodedPicture decodeGif(const QByteArray &data)
{
    DecodedPicture result;
    MemoryReader reader{data};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> file(DGifOpen(&reader, readFromMemory, &error));
    if (!file) {
        result.error = gifError(error);
        return result;
    }
    int transparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(file.get(), &type) == GIF_ERROR) {
            result.error = gifError(file->Error);
            return result;
        }
        if (type == TERMINATE_RECORD_TYPE) {
            result.error = QStringLiteral("the file holds no picture");
            return result;
        }
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *block = nullptr;
            if (DGifGetExtension(file.get(), &code, &block) == GIF_ERROR) {
                result.error = gifError(file->Error);
                return result;
            }
            // block[0] is the block's length and bit 0 of block[1] says that block[4] names a
            // transparent colour. The index is kept for the image that follows.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 && (block[1] & 1))
                transparent = block[4];
            // The remaining sub-blocks must be read to the end, or the next record would be looked
            // for in the middle of this one.
            while (block) {
                if (DGifGetExtensionNext(file.get(), &block) == GIF_ERROR) {
                    result.error = gifError(file->Error);
                    return result;
                }
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(file.get()) == GIF_ERROR) {
            result.error = gifError(file->Error);
            return result;
        }
        const GifImageDesc &desc = file->Image;
        // The canvas grows when the image reaches past the stated screen: width 10 with an image 5
        // wide at left 8 gives 13. Every row written below therefore fits.
        const int screenWidth = std::max(file->SWidth, desc.Left + desc.Width);
        const int screenHeight = std::max(file->SHeight, desc.Top + desc.Height);
        if (desc.Width <= 0 || desc.Height <= 0 || qint64(screenWidth) * screenHeight > kMaxPicturePixels
            || qint64(desc.Width) * desc.Height > kMaxPicturePixels) {
            result.error = QStringLiteral("picture too large");
            return result;
        }
        // The image's own colour table goes before the one shared by the file.
        const ColorMapObject *map = desc.ColorMap ? desc.ColorMap : file->SColorMap;
        if (!map) {
            result.error = QStringLiteral("the picture has no colours");
            return result;
        }
        QImage image(screenWidth, screenHeight, QImage::Format_ARGB32);
        if (image.isNull()) {
            result.error = QStringLiteral("out of memory");
            return result;
        }
        image.fill(Qt::transparent);
        QByteArray line(desc.Width, '\0');
        // Interlaced pictures come in four passes of rows.
        static const int passStart[] = {0, 4, 2, 1};
        static const int passStep[] = {8, 8, 4, 2};
        const int passes = desc.Interlace ? 4 : 1;
        // For a picture of eight rows the interlaced passes bring rows 0, then 4, then 2 and 6,
        // then 1, 3, 5 and 7.
        for (int pass = 0; pass < passes; ++pass) {
            const int start = desc.Interlace ? passStart[pass] : 0;
            const int step = desc.Interlace ? passStep[pass] : 1;
            for (int y = start; y < desc.Height; y += step) {
                if (DGifGetLine(file.get(), reinterpret_cast<GifPixelType *>(line.data()), desc.Width) == GIF_ERROR) {
                    result.error = gifError(file->Error);
                    return result;
                }
                auto *out = reinterpret_cast<QRgb *>(image.scanLine(desc.Top + y)) + desc.Left;
                for (int x = 0; x < desc.Width; ++x) {
                    // Without the cast, an index above 127 would turn negative where char is
                    // signed.
                    const int index = uchar(line[x]);
                    // Transparent pixels, and those whose index lies beyond the colour table, keep
                    // the clear background from the fill.
                    if (index == transparent || index >= map->ColorCount)
                        continue;
                    const GifColorType &c = map->Colors[index];
                    out[x] = qRgb(c.Red, c.Green, c.Blue);
                }
            }
        }
        result.image = image;
        return result;
    }
}

} // namespace envelopia
