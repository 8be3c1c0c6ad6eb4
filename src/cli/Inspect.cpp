#include "cli/Inspect.h"

#include "envelope/EnvelopeJson.h"

#include <QFile>
#include <QJsonArray>

namespace envelopia {
namespace {

// A file made of whole 837-byte envelope records: a data file of groups of
// four, or one record on its own.
std::optional<QJsonArray> envelopeRecords(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() % TEnvelopeSettings::ByteSize != 0)
        return std::nullopt;
    QJsonArray records;
    for (qsizetype at = 0; at < bytes.size(); at += TEnvelopeSettings::ByteSize)
        records.append(envelopeSettingsJson(TEnvelopeSettings::read(bytes, at)));
    return records;
}

// Inspecting is for the program's own small files; anything larger is not one.
constexpr qint64 kLargestInspected = 64 * 1024 * 1024;

} // namespace

InspectResult inspectFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("cannot open %1: %2").arg(path, file.errorString())};
    if (file.size() > kLargestInspected)
        return {std::nullopt, QStringLiteral("%1 is too large for a data file of this program").arg(path)};
    const QByteArray bytes = file.readAll();
    if (auto records = envelopeRecords(bytes))
        return {QJsonDocument(*records), {}};
    return {std::nullopt,
            QStringLiteral("%1 is not a file this program knows: %2 bytes is no whole number of "
                           "837-byte envelope records")
                .arg(path)
                .arg(bytes.size())};
}

} // namespace envelopia
