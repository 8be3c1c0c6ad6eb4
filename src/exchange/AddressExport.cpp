/*
 * Turns an address book into the bytes of a tab or comma separated file and words the message
 * shown afterwards. exportBook joins a heading line and one line per record, each built by
 * exportLine, and picks the encoding once the whole text is known. The counts and flags it returns
 * are what exportSummary reports.
 */
#include "exchange/AddressExport.h"

#include "addressbook/SortList.h"
#include "common/Cp1252.h"

namespace envelopia {
namespace {

const QStringList kHeader = {QStringLiteral("Line 1"), QStringLiteral("Line 2"), QStringLiteral("Line 3"),
                             QStringLiteral("Line 4"), QStringLiteral("Line 5"), QStringLiteral("Misc 1"),
                             QStringLiteral("Misc 2"), QStringLiteral("Misc 3"), QStringLiteral("Misc 4"),
                             QStringLiteral("Misc 5")};

} // namespace

// fieldsChanged may be null and is added to, not reset, so one counter can run over many lines.
// Only the tab form touches it; the comma form keeps tabs and line breaks inside its quotes.
QString exportLine(const QStringList &fields, ExportType type, int *fieldsChanged)
{
    if (type == ExportType::Tab) {
        QStringList flat;
        flat.reserve(fields.size());
        for (const QString &field : fields) {
            const bool breaks = field.contains(u'\t') || field.contains(u'\n') || field.contains(u'\r');
            if (breaks && fieldsChanged)
                ++*fieldsChanged;
            // The pair \r\n goes first, so it becomes one blank and not two. A field counts once
            // however many breaks it holds.
            QString text = breaks ? QString(field).replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                                        .replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ')
                                  : field;
            // A field that starts with a quote would be taken for a quoted
            // field by a spreadsheet (and by the import), which drops the
            // quotes: it is written quoted, so it comes back as it was.
            if (text.startsWith(u'"'))
                text = u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
            flat << text;
        }
        return flat.join(u'\t');
    }
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted << QString(field).replace(u'"', QStringLiteral("\"\""));
    // The separator carries the inner quotes and the ends add the outer ones: a"b and c give
    // "a""b","c".
    return u'"' + quoted.join(QStringLiteral("\",\"")) + u'"';
}

ExportText exportBook(const TSortList &book, ExportType type, ExportEncoding encoding)
{
    ExportText out;
    QString text = exportLine(kHeader, type) + QStringLiteral("\r\n");
    for (qsizetype i = 0; i < book.count(); ++i) {
        const auto &fields = book.record(i).fields;
        text += exportLine(QStringList(fields.begin(), fields.end()), type, &out.fieldsChanged) + QStringLiteral("\r\n");
    }
    // Tested on the whole text: a single letter outside Windows-1252 turns the entire file to
    // UTF-8, so it never mixes encodings.
    out.writtenAsUtf8Instead = encoding == ExportEncoding::Windows1252 && !fitsCp1252(text);
    out.bytes = encoding == ExportEncoding::Utf8 || out.writtenAsUtf8Instead ? text.toUtf8() : toCp1252(text);
    return out;
}

QString utf8InsteadNote()
{
    return QStringLiteral("The book holds letters Windows-1252 cannot hold, so the file was written in UTF-8 "
                          "instead; open it as UTF-8 in the other program.");
}

QString exportSummary(qsizetype lines, const QString &path, int fieldsChanged, bool writtenAsUtf8Instead)
{
    // The path is joined on and not passed through arg, so a percent sign in it is left alone.
    QString text = QString::number(lines) + QStringLiteral(" Lines saved to ") + path;
    if (fieldsChanged > 0)
        text += QStringLiteral("\n\n%1 %2 a tab or line break, written as a blank so the columns stay in place")
                    .arg(fieldsChanged)
                    .arg(fieldsChanged == 1 ? QStringLiteral("field held") : QStringLiteral("fields held"));
    if (writtenAsUtf8Instead)
        text += QStringLiteral("\n\n") + utf8InsteadNote();
    return text;
}

} // namespace envelopia
