#include "addressbook/ReturnAddressList.h"

#include "addressbook/AddressBookFile.h"
#include "addressbook/ReturnAddresses.h"
#include "platform/Dialogs.h"
#include "platform/ReportErrors.h"

#include <QFileInfo>

namespace envelopia {

ReturnAddressList::ReturnAddressList(const QString &path) : m_list(path)
{
    m_list.fileName = path;
}

void ReturnAddressList::load(Dialogs &dialogs)
{
    if (!QFileInfo::exists(m_list.fileName))
        reportFileErrors(dialogs, [&] { writeAddressFile(m_list.fileName, {sampleReturnAddress()}, {}); });
    AddressCaptions unused;
    if (!ReadFile(m_list, unused))
        m_list.clear();
}

bool ReturnAddressList::save(Dialogs &dialogs)
{
    bool saved = false;
    const bool reported = !reportFileErrors(dialogs, [&] { saved = SaveFile(m_list, AddressCaptions{}); });
    if (!saved && !reported)
        dialogs.show({QStringLiteral("File error"), QStringLiteral("Cannot write ") + m_list.fileName,
                      DialogIcon::Warning, DialogButtons::Ok});
    return saved;
}

QStringList ReturnAddressList::names() const
{
    QStringList out;
    for (qsizetype i = 0; i < m_list.count(); ++i)
        out << m_list.record(i).fields[0];
    return out;
}

qsizetype ReturnAddressList::indexOfName(const QString &name) const
{
    for (qsizetype i = 0; i < m_list.count(); ++i) {
        if (m_list.record(i).fields[0] == name)
            return i;
    }
    return -1;
}

QStringList ReturnAddressList::lines(qsizetype index) const
{
    QStringList out;
    for (int i = 0; i < LineCount; ++i)
        out << m_list.record(index).fields[std::size_t(i)];
    return out;
}

QStringList ReturnAddressList::addressLinesFor(const QString &name) const
{
    if (m_list.count() == 0)
        return {};
    const qsizetype at = indexOfName(name);
    return m_list.record(at >= 0 ? at : m_list.count() - 1).addressText();
}

QStringList ReturnAddressList::fiveLines(const QString &text)
{
    const QStringList typed = text.split(u'\n');
    QStringList out;
    for (int i = 0; i < LineCount; ++i)
        out << typed.value(i).left(AddressRecord::FieldCapacity);
    return out;
}

void ReturnAddressList::setLines(qsizetype index, const QStringList &lines)
{
    AddressRecord &record = m_list.record(index);
    for (int i = 0; i < LineCount; ++i)
        record.fields[std::size_t(i)] = lines.value(i).left(AddressRecord::FieldCapacity);
}

void ReturnAddressList::append(const QStringList &lines)
{
    AddressRecord record;
    for (int i = 0; i < LineCount; ++i)
        record.fields[std::size_t(i)] = lines.value(i).left(AddressRecord::FieldCapacity);
    m_list.append(record);
}

} // namespace envelopia
