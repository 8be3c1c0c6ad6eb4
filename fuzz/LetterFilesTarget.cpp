// The fuzz target for what the letter writer reads from outside: rich
// text and the picture formats. The first byte of an input chooses the
// reader. Rich text read is written again and read back, and must come back
// with the same text and the same number of pictures: a difference is a
// finding like a crash.
#include "FuzzTargets.h"
#include "letterwriter/MetafilePicture.h"
#include "letterwriter/PictureDecoding.h"
#include "letterwriter/RtfReader.h"
#include "letterwriter/RtfWriter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <cstdlib>

namespace envelopia::fuzz {
namespace {

int pictures(const QTextDocument &document)
{
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            count += it.fragment().charFormat().isImageFormat() ? it.fragment().length() : 0;
    }
    return count;
}

} // namespace

int letterFiles(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 6) {
    case 0: {
        QTextDocument document;
        const LetterPage page = readRtf(input, document);
        QTextDocument again;
        readRtf(writeRtf(document, page), again);
        if (document.toPlainText() != again.toPlainText() || pictures(document) != pictures(again))
            std::abort();
        break;
    }
    case 1: decodeJpeg(input); break;
    case 2: decodeGif(input); break;
    case 3: decodeDib(input); break;
    case 4: drawMetafile(input); break;
    default: decodePicture(input, "BMP"); break;
    }
    return 0;
}

} // namespace envelopia::fuzz
