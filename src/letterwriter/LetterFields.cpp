/*
 * Keeps a field's instruction as a custom property of its shown text's character format, and finds
 * it again by walking the fragments of each block. The first word of the instruction decides what
 * a field is. Filling overwrites the shown text in the document it is given, so a caller that
 * wants the stored text kept must pass a copy.
 */
#include "letterwriter/LetterFields.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace envelopia {
namespace {

constexpr int kFieldProperty = QTextFormat::UserProperty + 0x5e30;

QString kindOf(const QString &instruction)
{
    // An instruction such as " page \* MERGEFORMAT" gives "PAGE". Text without a field gives an
    // empty kind, which matches none of the names compared here.
    return instruction.trimmed().section(u' ', 0, 0).toUpper();
}

bool isLive(const QString &instruction)
{
    const QString kind = kindOf(instruction);
    return kind == QLatin1String("PAGE") || kind == QLatin1String("NUMPAGES") || kind == QLatin1String("DATE");
}

// The value of a live field: numbers as they are, the date as the
// system's short form (a "\@" picture is not followed).
QString valueOf(const QString &instruction, int page, int pages, const QDate &today)
{
    const QString kind = kindOf(instruction);
    if (kind == QLatin1String("PAGE"))
        return QString::number(page);
    if (kind == QLatin1String("NUMPAGES"))
        return QString::number(pages);
    // What remains is DATE, because fillLiveFields collects runs of live kinds only.
    return QLocale().toString(today, QLocale::ShortFormat);
}

} // namespace

void markField(QTextCharFormat &format, const QString &instruction)
{
    format.setProperty(kFieldProperty, instruction);
    if (const QString address = hyperlinkAddress(instruction); !address.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(address);
    }
}

QString fieldInstruction(const QTextFormat &format)
{
    return format.stringProperty(kFieldProperty);
}

QString hyperlinkAddress(const QString &instruction)
{
    if (kindOf(instruction) != QLatin1String("HYPERLINK"))
        return {};
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    const QRegularExpressionMatch m = quoted.match(instruction);
    // Quotes win wherever they stand; without them the second word is taken, so HYPERLINK page.htm
    // gives page.htm.
    return m.hasMatch() ? m.captured(1) : instruction.trimmed().section(u' ', 1, 1);
}

bool hasLiveFields(const QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (isLive(fieldInstruction(it.fragment().charFormat())))
                return true;
    return false;
}

void fillLiveFields(QTextDocument &document, int page, int pages, const QDate &today)
{
    // The runs first, then the changes, so no fragment changes under the
    // walk; a field's text split in fragments of several formats is one run.
    struct Run {
        int start, end;
        QString instruction;
        QTextCharFormat format;
    };
    QList<Run> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QString instruction = fieldInstruction(f.charFormat());
            if (!isLive(instruction))
                continue;
            // Fragments at 10 to 14 and 14 to 18 with one instruction become a single run, 10 to
            // 18, in the first one's format; kept apart, each would receive the whole value.
            if (!runs.isEmpty() && runs.last().end == f.position() && runs.last().instruction == instruction)
                runs.last().end = f.position() + f.length();
            else
                runs << Run{f.position(), f.position() + f.length(), instruction, f.charFormat()};
        }
    }
    // Back to front, because a value may differ in length from the text it replaces: putting "12"
    // over "5" shifts everything after it, while the positions of earlier runs still hold.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        QTextCursor cursor(&document);
        cursor.setPosition(run->start);
        cursor.setPosition(run->end, QTextCursor::KeepAnchor);
        cursor.insertText(valueOf(run->instruction, page, pages, today), run->format);
    }
}

} // namespace envelopia
