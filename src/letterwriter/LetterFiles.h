#pragma once
// Opening and saving letters. A file is read as rich text when its content
// starts as rich text does, else as plain text (UTF-8, or Windows-1252 when
// it is not valid UTF-8). A letter is saved as plain text when its name ends
// in ".txt" (any case), else as rich text.
#include "letterwriter/LetterPage.h"

#include <QString>
#include <functional>

class QTextDocument;

namespace envelopia {

inline constexpr qint64 kMaxLetterFile = 512LL * 1024 * 1024;

struct LoadedLetter {
    bool ok = false;
    bool cancelled = false; // the progress said to stop; the document as it was
    QString error; // shown to the user
    LetterPage page;
    bool richText = false;
};

// On failure the document is left as it was. `progress`, when given, is
// told how far the opening is (done of total) and may stop it while the file
// is looked through, before the document is touched.
LoadedLetter loadLetter(const QString &path, QTextDocument &document,
                        const std::function<bool(qint64 done, qint64 total)> &progress = {});
// Throws FileError naming the file.
void saveLetter(const QString &path, const QTextDocument &document, const LetterPage &page);
bool savesAsPlainText(const QString &path);

} // namespace envelopia
