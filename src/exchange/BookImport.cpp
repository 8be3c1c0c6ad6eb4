#include "exchange/BookImport.h"

#include "common/Cp1252.h"
#include "exchange/VCard.h"

#include <QFile>
#include <QFileInfo>

namespace envelopia {

bool isVCardFile(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("vcf"), Qt::CaseInsensitive) == 0;
}

ImportReading readImportFile(const ImportSource &source)
{
    ImportReading reading;
    QFile file(source.path);
    if (QFileInfo(source.path).isDir() || !file.open(QIODevice::ReadOnly))
        return reading;
    reading.opened = true;
    const auto keep = [&](const AddressRecord &entry) {
        for (const QString &field : entry.fields)
            reading.unstorable << nonCp1252Characters(field);
        reading.entries << entry;
    };
    if (isVCardFile(source.path)) {
        const VCardReading cards = readVCards(file.readAll());
        for (const AddressRecord &entry : cards.entries)
            keep(entry);
        reading.linesRead = cards.cards;
    } else {
        reading.linesRead =
            importEntries(file, source.encoding, source.format, source.mapping, source.skipHeader, keep).linesRead;
    }
    reading.unstorable.removeDuplicates();
    return reading;
}

void dropUnstorable(QList<AddressRecord> &entries)
{
    for (AddressRecord &entry : entries) {
        for (QString &field : entry.fields)
            field = withoutNonCp1252(field);
    }
}

QString importBackupPath(const QString &book)
{
    const QFileInfo info(book);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".BAK");
}

} // namespace envelopia
