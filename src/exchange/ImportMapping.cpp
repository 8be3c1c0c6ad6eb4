#include "exchange/ImportMapping.h"

#include "common/FixedText.h"
#include "exchange/RecordSplitter.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QStringDecoder>

namespace envelopia {
namespace {

constexpr qint64 kReadPiece = 1 << 16;
constexpr int kAddressLines = 5;
// Fields split out of a record for a mapping of the window (it shows a
// hundred) and for a known export (whose headers have fewer than this).
constexpr int kFieldsShown = 100;
constexpr int kFieldsOfAKnownExport = 256;
// More control characters than this and the file is taken for binary data.
constexpr int kControlCharactersInText = 8;

std::optional<QStringConverter::Encoding> converterFor(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
    case TextEncoding::Utf8:
        return QStringConverter::Utf8;
    case TextEncoding::Utf16LE:
        return QStringConverter::Utf16LE;
    case TextEncoding::Utf16BE:
        return QStringConverter::Utf16BE;
    case TextEncoding::Windows1252:
        break;
    }
    return std::nullopt;
}

// Line breaks inside a field: CR LF, CR, LF, and the vertical tab some
// database programs write for a break inside a field.
bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\v';
}

// Tab, the line breaks and form feed are text; the rest below blank is not.
bool isStrayControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t' && !isLineBreak(c)) || u == 0x7F;
}

// Half a UTF-16 pair (a damaged UTF-16 file) is no character: it becomes
// the replacement character, which every later step treats alike.
void replaceLoneSurrogates(QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}

QStringList splitLines(const QString &text)
{
    if (std::none_of(text.begin(), text.end(), isLineBreak))
        return {text.trimmed()};
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n\\v]+"));
    QStringList lines;
    for (const QString &part : text.split(breaks)) {
        if (!part.trimmed().isEmpty())
            lines << part.trimmed();
    }
    return lines;
}

QString cut(const QString &text, qint64 line, ImportReport *report)
{
    // Cut between whole characters, as the book's slot will keep them.
    const qsizetype keep = slotCharacters(text, AddressRecord::FieldCapacity);
    if (keep == text.size())
        return text;
    if (report)
        report->note(ImportChange::FieldCut, line, text);
    return text.left(keep);
}

// The fields a record is split into: as many as the mapping can reach, at
// least the hundred the import window shows.
int fieldsReached(const ImportMapping &mapping)
{
    if (mapping.compose)
        return kFieldsOfAKnownExport;
    int highest = 0;
    for (const QList<int> &positions : mapping.lines) {
        for (const int position : positions)
            highest = std::max(highest, position + 1);
    }
    for (const int position : mapping.misc)
        highest = std::max(highest, position + 1);
    return std::max(kFieldsShown, highest);
}

} // namespace

QStringList sourceFieldNames(const QStringList &firstLineFields)
{
    QStringList names;
    int empty = 0;
    for (const QString &field : firstLineFields)
        names << (field.isEmpty() ? QStringLiteral("Empty Field %1").arg(++empty) : field);
    return names;
}

bool hasEmptySourceField(const QStringList &names)
{
    return std::any_of(names.begin(), names.end(),
                       [](const QString &name) { return name.startsWith(QLatin1String("Empty Field ")); });
}

EntryDraft draftEntry(const QStringList &fields, const ImportMapping &mapping)
{
    if (mapping.compose)
        return mapping.compose(fields);
    EntryDraft draft;
    for (const QList<int> &positions : mapping.lines) {
        // Each field trimmed before the fields of a line are joined: the
        // padding of a fixed-length column is no part of the text, and an
        // empty field leaves no double blank.
        QStringList parts;
        for (const int position : positions) {
            if (position >= 0 && position < fields.size() && !fields[position].trimmed().isEmpty())
                parts << fields[position].trimmed();
        }
        draft.lines << parts.join(u' ');
    }
    for (std::size_t k = 0; k < mapping.misc.size(); ++k) {
        const int position = mapping.misc[k];
        if (position >= 0 && position < fields.size())
            draft.misc[k] = fields[position];
    }
    return draft;
}

EntryDraft composedDraft(const PostalAddress &address, const QString &sender)
{
    const ComposedAddress composed = composeAddress(address, sender);
    EntryDraft draft;
    draft.lines = composed.lines;
    draft.streetsJoined = composed.streetsJoined;
    draft.organisationLeftOut = composed.organisationLeftOut;
    return draft;
}

std::optional<AddressRecord> fitEntry(const EntryDraft &draft, qint64 line, ImportReport *report)
{
    QStringList lines;
    for (const QString &text : draft.lines)
        lines << splitLines(text);
    // Lines that came out empty give way first when there are too many.
    for (qsizetype i = lines.size() - 1; lines.size() > kAddressLines && i >= 0; --i) {
        if (lines[i].isEmpty())
            lines.removeAt(i);
    }
    if (lines.value(0).isEmpty()) {
        if (report)
            report->note(ImportChange::NoFirstLine, line);
        return std::nullopt;
    }
    if (lines.size() > kAddressLines) {
        if (report)
            report->note(ImportChange::LinesLeftOut, line, lines[kAddressLines], int(lines.size()) - kAddressLines);
        lines.resize(kAddressLines);
    }
    if (report && draft.streetsJoined)
        report->note(ImportChange::StreetsJoined, line, lines.value(0));
    if (report && draft.organisationLeftOut)
        report->note(ImportChange::OrganisationLeftOut, line, lines.value(0));
    AddressRecord entry;
    // A line cut at 40 characters does not end in the blank the cut left.
    for (qsizetype n = 0; n < lines.size(); ++n)
        entry.fields[std::size_t(n)] = cut(lines[n], line, report).trimmed();
    for (std::size_t k = 0; k < draft.misc.size(); ++k)
        entry.fields[5 + k] = cut(QString(draft.misc[k]).replace(u'\v', u'\n'), line, report);
    return entry;
}

std::optional<AddressRecord> buildEntry(const QStringList &fields, const ImportMapping &mapping)
{
    return fitEntry(draftEntry(fields, mapping));
}

ImportCount importEntries(QIODevice &source, TextEncoding encoding, const ImportFormat &format,
                          const ImportMapping &mapping, bool skipHeader,
                          const std::function<void(const AddressRecord &)> &add)
{
    ImportCount count;
    bool headerPending = skipHeader;
    int controls = 0;
    const int lastBreak = format.columnBreaks.isEmpty() ? 0 : format.columnBreaks.last();
    const int maxFields = fieldsReached(mapping);
    const auto record = [&](const TextRecord &read) {
        if (!count.error.isEmpty())
            return;
        QString text = read.text;
        replaceLoneSurrogates(text);
        if (std::any_of(text.begin(), text.end(), isStrayControl)) {
            if (text.contains(QChar(0))) {
                count.error = QStringLiteral("not a text file (a NUL byte on line %1)").arg(read.line);
                return;
            }
            const auto stray = std::count_if(text.begin(), text.end(), isStrayControl);
            controls += int(stray);
            if (controls > kControlCharactersInText) {
                count.error = QStringLiteral("not a text file (control characters, the first on line %1)")
                                  .arg(count.report.firstLine(ImportChange::ControlCharacters) > 0
                                           ? count.report.firstLine(ImportChange::ControlCharacters)
                                           : read.line);
                return;
            }
            count.report.note(ImportChange::ControlCharacters, read.line, {}, int(stray));
            text.removeIf(isStrayControl);
        }
        if (headerPending) {
            headerPending = false;
            return;
        }
        ++count.recordsRead;
        if (format.type == ImportFileType::Fixed && text.size() > lastBreak
            && !text.mid(lastBreak).trimmed().isEmpty())
            count.report.note(ImportChange::ColumnTextLeftOut, read.line, text.mid(lastBreak).trimmed());
        bool cut = false;
        const QStringList fields = parseLine(format, text, maxFields, &cut);
        if (cut)
            count.report.note(ImportChange::FieldsLeftOut, read.line);
        if (mapping.headerFields > 0 && fields.size() != mapping.headerFields)
            count.report.note(ImportChange::FieldCountDiffers, read.line, QString::number(fields.size()));
        if (const auto entry = fitEntry(draftEntry(fields, mapping), read.line, &count.report)) {
            add(*entry);
            ++count.entries;
        }
    };
    if (!mapping.unmappedColumns.isEmpty())
        count.report.note(ImportChange::ColumnsUnmapped, 1, mapping.unmappedColumns.join(QStringLiteral(", ")),
                          int(mapping.unmappedColumns.size()));
    RecordSplitter splitter(format);
    const std::optional<QStringConverter::Encoding> converter = converterFor(encoding);
    QStringDecoder decoder(converter.value_or(QStringConverter::Utf8), QStringConverter::Flag::Default);
    // The decoder skips a byte-order mark at the start.
    bool more = true;
    while (more && count.error.isEmpty() && !source.atEnd()) {
        const QByteArray piece = source.read(kReadPiece);
        if (piece.isEmpty())
            break;
        const QString text = converter ? QString(decoder(piece)) : decodeText(piece, TextEncoding::Windows1252);
        more = splitter.feed(text, record);
    }
    if (more && count.error.isEmpty())
        splitter.finish(record);
    if (splitter.tooLongAt() && count.error.isEmpty())
        count.error = QStringLiteral("the record starting on line %1 is longer than 1 MB; no address file holds "
                                     "such records")
                          .arg(splitter.tooLongAt());
    return count;
}

} // namespace envelopia
