#pragma once
// Reads rich text (RTF) into a text document: paragraphs with alignment,
// indents and tab stops, character attributes from the font and colour
// tables, tables, pictures (PNG, JPEG and device-independent bitmaps),
// Unicode and code-page characters, page size and margins. Unknown control
// words and groups are passed over. Damaged input never crashes or hangs:
// nesting, pictures and tables are bounded, and whatever was read before the
// damage is kept.
#include "letterwriter/LetterPage.h"

#include <QByteArrayView>
#include <functional>

class QTextDocument;

namespace envelopia {

struct RtfLimits {
    int maxDepth = 512;                 // deeper groups are passed over whole
    qsizetype maxPictureBytes = 32 << 20;
    int maxColumns = 63;
    bool decodePictures = true;         // false: pictures are only measured
    // false: the file is only read through for its pictures' sizes and its
    // page; no text goes into the document (a quick first look).
    bool buildDocument = true;
    // Told how far the reading is, every few hundred kilobytes; false stops
    // it (the document then holds what was read so far).
    std::function<bool(qint64 done, qint64 total)> progress;
    // A picture of more pixels is shown as a reduced copy (a JPEG) or a
    // frame of its size; its bytes are kept for the save either way.
    qint64 maxPicturePixels = 64LL * 1024 * 1024;
};

// Replaces the document's content; the page is the file's, or the defaults.
// A picture larger than the limit is not dropped in silence: `problem`
// says so (the rest is read); "stopped" when the progress stopped it.
LetterPage readRtf(QByteArrayView data, QTextDocument &document, const RtfLimits &limits = {},
                   QString *problem = nullptr);

// True when the data starts as rich text does ("{\rtf", after white space).
bool looksLikeRtf(QByteArrayView data);

} // namespace envelopia
