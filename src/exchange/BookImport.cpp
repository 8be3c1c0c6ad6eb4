#include "exchange/BookImport.h"

#include "common/RegularFile.h"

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
    if (const FileOpening opening = openRegularFile(file, kLargestImport); !opening) {
        reading.openError = opening.error;
        return reading;
    }
    reading.opened = true;
    const auto keep = [&](const AddressRecord &entry) { reading.entries << entry; };
    if (isVCardFile(source.path)) {
        const VCardReading cards = readVCards(file.readAll());
        for (const AddressRecord &entry : cards.entries)
            keep(entry);
        reading.recordsRead = cards.cards;
        reading.report = cards.report;
        reading.error = cards.error;
    } else {
        const ImportCount count =
            importEntries(file, source.encoding, source.format, source.mapping, source.skipHeader, keep);
        reading.recordsRead = count.recordsRead;
        reading.report = count.report;
        reading.error = count.error;
    }
    if (!reading.error.isEmpty())
        reading.entries.clear();
    return reading;
}

QString importSummary(int entries, const QString &verb, const QString &book, const ImportReport &report)
{
    QString text = QString::number(entries) + QStringLiteral(" records ") + verb + book;
    if (!report.isEmpty())
        text += QStringLiteral("\n\nChanged or left out:\n") + report.sentences().join(u'\n');
    return text;
}

QString importBackupPath(const QString &book)
{
    const QFileInfo info(book);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".BAK");
}

} // namespace envelopia
