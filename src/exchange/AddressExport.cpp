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

QString exportLine(const QStringList &fields, ExportType type)
{
    if (type == ExportType::Tab)
        return fields.join(u'\t');
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &field : fields)
        quoted << QString(field).replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted.join(QStringLiteral("\",\"")) + u'"';
}

QByteArray exportBook(const TSortList &book, ExportType type, ExportEncoding encoding)
{
    QString text = exportLine(kHeader, type) + QStringLiteral("\r\n");
    for (qsizetype i = 0; i < book.count(); ++i) {
        const auto &fields = book.record(i).fields;
        text += exportLine(QStringList(fields.begin(), fields.end()), type) + QStringLiteral("\r\n");
    }
    return encoding == ExportEncoding::Utf8 ? text.toUtf8() : toCp1252(text);
}

} // namespace envelopia
