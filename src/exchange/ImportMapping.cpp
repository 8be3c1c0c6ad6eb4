#include "exchange/ImportMapping.h"

#include <QIODevice>
#include <QStringDecoder>

namespace envelopia {
namespace {

constexpr qint64 kReadPiece = 1 << 16;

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

std::optional<AddressRecord> buildEntry(const QStringList &fields, const ImportMapping &mapping)
{
    AddressRecord entry;
    for (std::size_t n = 0; n < mapping.lines.size(); ++n) {
        QString line;
        for (const int position : mapping.lines[n]) {
            if (position >= 0 && position < fields.size())
                line += fields[position] + u' ';
        }
        entry.fields[n] = line.trimmed().left(AddressRecord::FieldCapacity);
    }
    for (std::size_t k = 0; k < mapping.misc.size(); ++k) {
        const int position = mapping.misc[k];
        if (position >= 0 && position < fields.size())
            entry.fields[5 + k] = fields[position].left(AddressRecord::FieldCapacity);
    }
    if (entry.fields[0].isEmpty())
        return std::nullopt;
    return entry;
}

ImportCount importEntries(QIODevice &source, TextEncoding encoding, const ImportFormat &format,
                          const ImportMapping &mapping, bool skipHeader,
                          const std::function<void(const AddressRecord &)> &add)
{
    ImportCount count;
    bool headerPending = skipHeader;
    const auto line = [&](const QString &text) {
        if (headerPending) {
            headerPending = false;
            return;
        }
        ++count.linesRead;
        if (const std::optional<AddressRecord> entry = buildEntry(parseLine(format, text), mapping)) {
            add(*entry);
            ++count.entries;
        }
    };
    LineSplitter splitter(format.lineEnd);
    const std::optional<QStringConverter::Encoding> converter = converterFor(encoding);
    QStringDecoder decoder(converter.value_or(QStringConverter::Utf8), QStringConverter::Flag::Default);
    // The decoder skips a byte-order mark at the start.
    while (!source.atEnd()) {
        const QByteArray piece = source.read(kReadPiece);
        if (piece.isEmpty())
            break;
        const QString text = converter ? QString(decoder(piece)) : decodeText(piece, TextEncoding::Windows1252);
        splitter.feed(text, line);
    }
    splitter.finish(line);
    return count;
}

} // namespace envelopia
