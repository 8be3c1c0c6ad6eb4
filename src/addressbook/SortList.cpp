#include "addressbook/SortList.h"

#include "addressbook/AddressFileWriter.h"
#include "addressbook/LastWordKey.h"
#include "common/FileError.h"
#include "common/FixedText.h"
#include "platform/Dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTime>

namespace envelopia {
namespace {

// Reads whole records one at a time, so a large book never sits in memory
// twice.
class RecordReader {
public:
    explicit RecordReader(QFile &file) : m_file(file) {}
    bool next(QByteArray &record)
    {
        record = m_file.read(AddressRecord::ByteSize);
        return record.size() == AddressRecord::ByteSize;
    }

private:
    QFile &m_file;
};

bool headerHasSignature(const QByteArray &header)
{
    return AddressRecord::read(header).fields[0] == QLatin1String(kAddressBookSignature);
}

QString timeOfDay()
{
    return QTime::currentTime().toString(Qt::TextDate);
}

} // namespace

AddressCaptions AddressCaptions::defaults()
{
    return {{QStringLiteral("Phone:"), QStringLiteral("Fax:"), QStringLiteral("Email:"),
             QStringLiteral("Other Phone:"), QStringLiteral("Comments")}};
}

QStringList AddressCaptions::list() const
{
    return QStringList(texts.begin(), texts.end());
}

bool hasAddressBookSignature(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray first = file.read(10);
    if (first.size() < 10)
        return false;
    QByteArray expected;
    expected.append(char(14));
    expected.append(QByteArray(kAddressBookSignature).left(9));
    return first.toHex(' ').toUpper() == expected.toHex(' ').toUpper();
}

void TSortList::offerWritable(const QString &path, Dialogs *dialogs) const
{
    const QFileInfo info(path);
    if (!dialogs || !info.exists() || info.isWritable())
        return;
    const DialogAnswer answer = dialogs->show(
        {QStringLiteral("Read only"),
         QStringLiteral("The selected file is set as Read Only.\nYou will not be able to save or edit records, and "
                        "the program may not operate properly.\n\nDo you want to clear the Read Only attribute "
                        "for\n") + path + u'?',
         DialogIcon::Question, DialogButtons::YesCancel});
    if (answer == DialogAnswer::Yes)
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
}

bool TSortList::ReadFile(AddressCaptions &captions, Dialogs *dialogs)
{
    offerWritable(fileName, dialogs);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || QFileInfo(fileName).isDir())
        return false;
    clear();
    RecordReader reader(file);
    QByteArray record;
    if (!reader.next(record) || !headerHasSignature(record))
        return false;
    if (!isReturnFile()) {
        const qsizetype slot = fixedTextSize(AddressRecord::FieldCapacity);
        for (int i = 0; i < AddressCaptions::Count; ++i)
            captions.texts[i] = readFixedText(record, (5 + i) * slot, AddressRecord::FieldCapacity).left(AddressCaptions::Capacity);
    }
    lastEntryKey = -1;
    while (reader.next(record)) {
        ++lastEntryKey;
        add(QString::number(lastEntryKey), std::make_unique<TAddressObj>(TAddressObj{AddressRecord::read(record)}));
    }
    sort();
    return true;
}

bool TSortList::SaveFile(const AddressCaptions &captions)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QList<AddressRecord> entries;
    entries.reserve(count());
    for (qsizetype i = 0; i < count(); ++i)
        entries.append(record(i));
    const QByteArray bytes = addressFileBytes(entries, isReturnFile() ? QStringList() : captions.list(), timeOfDay());
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
    return true;
}

int TSortList::AppendFile(const QString &path, Dialogs *dialogs)
{
    offerWritable(fileName, dialogs);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || QFileInfo(path).isDir())
        return -1;
    RecordReader reader(file);
    QByteArray record;
    if (!reader.next(record) || !headerHasSignature(record))
        return -1;
    int added = 0;
    while (reader.next(record)) {
        append(AddressRecord::read(record));
        ++added;
    }
    sort();
    return added;
}

bool TSortList::saveSubset(const QString &path, const QStringList &texts, const AddressCaptions &captions) const
{
    if (texts.isEmpty())
        return false;
    QList<AddressRecord> entries;
    for (qsizetype i = 0; i < count(); ++i) {
        const QString &line1 = record(i).fields[0];
        if (std::any_of(texts.begin(), texts.end(), [&](const QString &t) { return compareText(t, line1) == 0; }))
            entries.append(record(i));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = addressFileBytes(entries, captions.list(), timeOfDay());
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    return true;
}

QString TSortList::field(qsizetype index, int slot) const
{
    if (index < 0 || index >= count() || slot < 0 || slot >= AddressRecord::FieldCount)
        return {};
    return record(index).fields[slot];
}

TAddressObj &TSortList::append(const AddressRecord &entry)
{
    add(nextKey(), std::make_unique<TAddressObj>(TAddressObj{entry}));
    return *object(count() - 1);
}

qsizetype TSortList::indexOfKey(const QString &key) const
{
    for (qsizetype i = 0; i < count(); ++i) {
        if (text(i) == key)
            return i;
    }
    return -1;
}

QString TSortList::sortText(qsizetype index) const
{
    switch (sortKey()) {
    case 1: case 2: case 3: case 4: return record(index).fields[sortKey() - 1];
    case 5: return lastWordKey(record(index).fields[0]);
    default: return text(index);
    }
}

int TSortList::compareEntries(qsizetype a, qsizetype b) const
{
    if (!m_sortKeys.empty())
        return m_sortKeys[std::size_t(a)].compare(m_sortKeys[std::size_t(b)]);
    return compareText(sortText(a), sortText(b));
}

void TSortList::prepareSort()
{
    // Each entry's collation key is made once instead of at every comparison.
    m_sortKeys.clear();
    m_sortKeys.reserve(std::size_t(count()));
    for (qsizetype i = 0; i < count(); ++i)
        m_sortKeys.push_back(collationKey(sortText(i)));
}

void TSortList::finishSort()
{
    m_sortKeys.clear();
    m_sortKeys.shrink_to_fit();
}

void TSortList::swapEntries(qsizetype a, qsizetype b)
{
    TSortableList::swapEntries(a, b);
    if (!m_sortKeys.empty())
        std::swap(m_sortKeys[std::size_t(a)], m_sortKeys[std::size_t(b)]);
}

} // namespace envelopia
