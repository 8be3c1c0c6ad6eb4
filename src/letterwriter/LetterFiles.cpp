#include "letterwriter/LetterFiles.h"

#include "common/RegularFile.h"

#include "common/AtomicFile.h"
#include "common/Cp1252.h"
#include "letterwriter/LetterParts.h"
#include "letterwriter/RtfReader.h"
#include "letterwriter/RtfWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextDocument>

namespace envelopia {

LoadedLetter loadLetter(const QString &path, QTextDocument &document,
                        const std::function<bool(qint64 done, qint64 total)> &progress)
{
    LoadedLetter result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.error = QStringLiteral("File not found: %1").arg(path);
        return result;
    }
    if (info.isDir()) {
        result.error = QStringLiteral("%1 is a folder, not a document").arg(path);
        return result;
    }
    // Only a regular file: a pipe would block, and a link to a device
    // (/dev/zero) would grow without end. The buffer is sized by the file.
    FileOpening opening;
    const auto read = readRegularFile(path, kMaxLetterFile, &opening);
    if (!read) {
        if (opening.outcome == FileOpening::TooLarge)
            result.error = QStringLiteral("%1 is too large to open as a letter").arg(path);
        else if (opening.outcome == FileOpening::NotRegular)
            result.error = QStringLiteral("%1 is not a regular file, not a document").arg(path);
        else
            result.error = QStringLiteral("Error Opening ") + opening.error;
        return result;
    }
    const QByteArray &data = *read;
    if (looksLikeRtf(data)) {
        // Measured first, pictures not decoded: a picture too large to keep
        // refuses the file, and the letter open stays as it was.
        QTextDocument measure;
        // The look through is the first half of the way, and the only one
        // that can be stopped: the letter's document is not touched yet.
        RtfLimits measuring;
        measuring.decodePictures = false;
        measuring.buildDocument = false;
        if (progress)
            measuring.progress = [&](qint64 done, qint64 total) { return progress(done / 2, total); };
        QString problem;
        readRtf(data, measure, measuring, &problem);
        if (problem == QLatin1String("stopped")) {
            result.cancelled = true;
            return result;
        }
        if (!problem.isEmpty()) {
            result.error = QStringLiteral("%1 cannot be opened: %2").arg(path, problem);
            return result;
        }
        RtfLimits reading;
        if (progress)
            reading.progress = [&](qint64 done, qint64 total) {
                progress(total / 2 + done / 2, total);
                return true; // once the letter is being replaced, it is read to the end
            };
        result.page = readRtf(data, document, reading);
        result.richText = true;
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(data);
        if (utf8.hasError())
            text = fromCp1252(data);
        if (text.startsWith(QChar::ByteOrderMark))
            text.remove(0, 1);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        clearLetterParts(document);
        document.setPlainText(text);
    }
    document.setModified(false);
    result.ok = true;
    return result;
}

bool savesAsPlainText(const QString &path)
{
    return path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive);
}

void saveLetter(const QString &path, const QTextDocument &document, const LetterPage &page)
{
    QByteArray bytes;
    if (savesAsPlainText(path)) {
        QString text = document.toPlainText();
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        text.remove(QChar::ObjectReplacementCharacter);
        bytes = text.toUtf8();
    } else {
        bytes = writeRtf(document, page);
    }
    writeFileOrThrow(path, bytes);
}

} // namespace envelopia
