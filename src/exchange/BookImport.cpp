#include "exchange/BookImport.h"

#include "common/RegularFile.h"

#include "exchange/Ldif.h"
#include "exchange/VCard.h"

#include <QFile>
#include <QFileInfo>

namespace envelopia {

bool startsAsVCard(QByteArrayView head)
{
    // After a byte-order mark and blank lines; UTF-16 shows as every other
    // byte zero.
    QByteArray text = head.toByteArray();
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    if (text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF"))
        text.remove(0, 2);
    if (text.count('\0') > text.size() / 4)
        text.replace('\0', QByteArray());
    return text.trimmed().left(11).toUpper() == "BEGIN:VCARD";
}

bool isVCardFile(const QString &path)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("vcf"), Qt::CaseInsensitive) == 0)
        return true;
    // Told by the content whatever the name: a card file saved as .txt.
    QFile file(path);
    return openRegularFile(file, kLargestImport) && startsAsVCard(file.read(4096));
}

bool isLdifFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("ldif") || suffix == QLatin1String("ldi"))
        return true;
    QFile file(path);
    return openRegularFile(file, kLargestImport) && startsAsLdif(file.read(4096));
}

bool bringsOwnFields(const QString &path)
{
    return isVCardFile(path) || isLdifFile(path);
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
    if (isLdifFile(source.path)) {
        const LdifReading people = readLdif(file.readAll());
        for (const AddressRecord &entry : people.entries)
            keep(entry);
        reading.recordsRead = people.records;
        reading.report = people.report;
    } else if (isVCardFile(source.path)) {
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
