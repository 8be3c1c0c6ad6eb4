#include "exchange/BookImport.h"

#include "common/Cp1252.h"

#include <QFile>
#include <QFileInfo>

namespace envelopia {

ImportReading readImportFile(const ImportSource &source)
{
    ImportReading reading;
    QFile file(source.path);
    if (QFileInfo(source.path).isDir() || !file.open(QIODevice::ReadOnly))
        return reading;
    reading.opened = true;
    const ImportCount count =
        importEntries(file, source.encoding, source.format, source.mapping, source.skipHeader,
                      [&](const AddressRecord &entry) {
                          for (const QString &field : entry.fields)
                              reading.unstorable << nonCp1252Characters(field);
                          reading.entries << entry;
                      });
    reading.linesRead = count.linesRead;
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
