#include "cli/Inspect.h"

#include "addressbook/AddressBookFile.h"
#include "common/FixedText.h"
#include "common/RecordJson.h"
#include "envelope/EnvelopeJson.h"
#include "labels/LabelData.h"

#include <QFileInfo>
#include <QJsonObject>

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

// A file made of whole 716-byte label records: a label data file of groups
// of eight (each record named by its label type), or one record on its own.
std::optional<QJsonArray> labelRecords(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() % TLabelSettings::ByteSize != 0)
        return std::nullopt;
    const bool groups = bytes.size() % kLabelGroupSize == 0;
    QJsonArray records;
    for (qsizetype at = 0; at < bytes.size(); at += TLabelSettings::ByteSize) {
        QJsonObject record =
            recordJson([&](RecordFieldVisitor &visitor) { visitFields(TLabelSettings::read(bytes, at), visitor); });
        if (groups) {
            const int position = int((at % kLabelGroupSize) / TLabelSettings::ByteSize);
            for (int type = 0; type < kLabelTypeCount; ++type) {
                if (labelFilePosition(type) == position)
                    record[QStringLiteral("LabelType")] = type;
            }
        }
        records.append(record);
    }
    return records;
}

bool isLabelFile(const QFileInfo &file)
{
    const QString suffix = file.suffix().toUpper();
    return suffix == QLatin1String("LBT")
        || (suffix == QLatin1String("DAT") && file.fileName().toUpper().startsWith(QLatin1String("LAB")));
}

const char *const kAddressFields[AddressRecord::FieldCount] = {"Line1", "Line2", "Line3", "Line4", "Line5",
                                                               "Misc1", "Misc2", "Misc3", "Misc4", "Misc5"};

// An address book or return-address file: the header, then one object per
// address.
std::optional<QJsonArray> addressBook(const QByteArray &bytes)
{
    const auto records = readAddressRecords(bytes);
    if (!records)
        return std::nullopt;
    const auto [header, form] = readAddressHeader(bytes);
    QJsonArray captions;
    for (int i = 5; i < AddressRecord::FieldCount; ++i)
        captions.append(header.fields[i]);
    QJsonObject head{{QStringLiteral("Signature"), header.fields[0]},
                     {QStringLiteral("SavedAt"), header.fields[1]},
                     {QStringLiteral("Captions"), captions}};
    if (form == TextForm::Utf8 || form == TextForm::WideUtf8)
        head[QStringLiteral("Text")] = QLatin1String(kUnicodeMarker);
    QJsonArray out{head};
    for (const AddressRecord &r : *records) {
        QJsonObject entry;
        for (int i = 0; i < AddressRecord::FieldCount; ++i)
            entry[QLatin1String(kAddressFields[i])] = r.fields[i];
        out.append(entry);
    }
    return out;
}

// Inspecting is for the program's own small files; anything larger is not one.
constexpr qint64 kLargestInspected = 64 * 1024 * 1024;

} // namespace

InspectResult inspectFile(const QString &path)
{
    // Devices, pipes, sockets and folders are no data files: a device has no
    // size to check and a pipe would block.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return {std::nullopt, QStringLiteral("%1 is not a regular file").arg(path)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("cannot open %1: %2").arg(path, file.errorString())};
    const QByteArray bytes = file.read(kLargestInspected + 1);
    if (bytes.size() > kLargestInspected)
        return {std::nullopt, QStringLiteral("%1 is too large for a data file of this program").arg(path)};
    const QString extension = QFileInfo(path).suffix().toUpper();
    if (extension == QLatin1String("ADD") || extension == QLatin1String("RTN")) {
        if (auto book = addressBook(bytes))
            return {QJsonDocument(*book), {}};
        return {std::nullopt, QStringLiteral("%1 is not an address book: it does not start with the signature").arg(path)};
    }
    if (isLabelFile(QFileInfo(path))) {
        if (auto records = labelRecords(bytes))
            return {QJsonDocument(*records), {}};
        return {std::nullopt, QStringLiteral("%1 is not a label file: %2 bytes is no whole number of 716-byte "
                                             "label records")
                                  .arg(path)
                                  .arg(bytes.size())};
    }
    if (auto records = envelopeRecords(bytes))
        return {QJsonDocument(*records), {}};
    return {std::nullopt,
            QStringLiteral("%1 is not a file this program knows: %2 bytes is no whole number of "
                           "837-byte envelope records")
                .arg(path)
                .arg(bytes.size())};
}

} // namespace envelopia
