/*
 * Keeps the list of return addresses in memory in step with one file on disk. Loading checks the
 * file first, replaces a missing or damaged one by a fresh list, and takes a snapshot of the
 * entries read. Callers then change entries in memory and call save, which either writes the whole
 * list and renews the snapshot, or puts the snapshot back. An append also notes which entry was
 * last and how many there were, so that on a successful save the listeners can keep the address
 * they showed until then.
 */
#include "addressbook/ReturnAddressList.h"

#include "addressbook/UnicodeBookNotice.h"

#include "addressbook/AddressBookFile.h"
#include "addressbook/ReturnAddresses.h"
#include "common/DamagedFiles.h"
#include "common/FixedText.h"
#include "common/RegularFile.h"
#include "core/AppContext.h"
#include "platform/Dialogs.h"
#include "platform/ReportErrors.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

namespace envelopia {

ReturnAddressList::ReturnAddressList(const QString &path) : m_list(path)
{
    // The same path went to the list's constructor, so isReturnFile() holds as long as fileName is
    // not changed.
    m_list.fileName = path;
}

ReturnAddressList &ReturnAddressList::shared(AppContext &context)
{
    return context.shared.owner<ReturnAddressList>([&context] {
        auto list = std::make_unique<ReturnAddressList>(context.folders.dataFile(QString::fromLatin1(kReturnAddressFile)));
        list->load(context.dialogs);
        list->onSaved([&context](TextForm form) { tellOnceAboutUnicodeBooks(context, form); });
        return list;
    });
}

namespace {

// A list file is its header record and whole entries; anything else was cut
// short or is another kind of file.
bool looksDamaged(QFile &file)
{
    // The header must be read before form() is asked for, since the record size depends on the
    // form. The header takes up one record itself, so a sound file's size is a whole multiple of
    // that size.
    const qint64 size = file.size();
    AddressBookReader reader(file);
    return !reader.readHeader() || size % AddressRecord::byteSize(reader.form()) != 0;
}

} // namespace

void ReturnAddressList::load(Dialogs &dialogs)
{
    m_problem.clear();
    QFile file(m_list.fileName);
    const FileOpening opening = openRegularFile(file, kLargestBook);
    if (!opening && opening.outcome != FileOpening::Missing) {
        // Unreadable is not damaged: it is left alone, and said.
        m_list.clear();
        m_damagedKept = true;
        m_problem = QStringLiteral("The return address file ") + opening.error;
        dialogs.show({QStringLiteral("File error"), m_problem, DialogIcon::Warning, DialogButtons::Ok});
        return;
    }
    const bool damaged = opening && looksDamaged(file);
    file.close();
    // Only a missing file gets here unopened; the other failures have returned above.
    bool startAgain = !opening;
    if (damaged) {
        m_damagedKept = !setAsideDamagedFile(dialogs);
        startAgain = !m_damagedKept;
    }
    if (startAgain)
        reportFileErrors(dialogs, [&] { writeAddressFile(m_list.fileName, {sampleReturnAddress()}, {}); });
    // ReadFile asks for captions, but a return address file has none, so what lands here is
    // dropped.
    AddressCaptions unused;
    if (!ReadFile(m_list, unused))
        m_list.clear();
    // The snapshot that save falls back to when it cannot write.
    m_saved = entries();
}

QList<AddressRecord> ReturnAddressList::entries() const
{
    QList<AddressRecord> out;
    for (qsizetype i = 0; i < m_list.count(); ++i)
        out << m_list.record(i);
    return out;
}

void ReturnAddressList::restore(const QList<AddressRecord> &entries)
{
    // Clearing leaves lastEntryKey as it is, so the entries put back are numbered onward and do
    // not get their earlier keys again.
    m_list.clear();
    for (const AddressRecord &record : entries)
        m_list.append(record);
}

bool ReturnAddressList::setAsideDamagedFile(Dialogs &dialogs)
{
    // Every damaged copy is kept: a second damage takes the next free name.
    const QString aside = freeDamagedName(m_list.fileName);
    if (aside.isEmpty() || !QFile::rename(m_list.fileName, aside)) {
        // Neither kept aside nor replaced: the damaged file stays as it is,
        // and the list is read as empty, never saved over it unasked.
        m_problem = QStringLiteral("The return address file ") + m_list.fileName
                    + QStringLiteral(" is damaged and could not be set aside as ")
                    + (aside.isEmpty() ? m_list.fileName + QStringLiteral(".bad") : aside) + u'.';
        dialogs.show({QStringLiteral("File error"), m_problem, DialogIcon::Warning, DialogButtons::Ok});
        return false;
    }
    m_problem = QStringLiteral("The return address file ") + m_list.fileName +
                QStringLiteral(" is damaged. It was kept as ") + aside +
                QStringLiteral(" and the list starts again with the sample return address.");
    dialogs.show({QStringLiteral("File damaged"), m_problem, DialogIcon::Warning, DialogButtons::Ok});
    return true;
}

bool ReturnAddressList::save(Dialogs &dialogs)
{
    bool saved = false;
    TextForm form = TextForm::Cp1252;
    if (m_damagedKept) {
        dialogs.show({QStringLiteral("File error"),
                      QStringLiteral("The return address file ") + m_list.fileName +
                          QStringLiteral(" could not be read and is not overwritten. Move it away and start Envelopia again."),
                      DialogIcon::Warning, DialogButtons::Ok});
    } else {
        // SaveFile can fail by an error that reportFileErrors shows, or just by returning false;
        // the second message is only for the latter, so the user sees one.
        const bool reported = !reportFileErrors(dialogs, [&] { saved = SaveFile(m_list, AddressCaptions{}, &form); });
        if (!saved && !reported)
            dialogs.show({QStringLiteral("File error"), QStringLiteral("Cannot write ") + m_list.fileName,
                          DialogIcon::Warning, DialogButtons::Ok});
    }
    // Taken out before any signal goes out, so the next append starts a new note whether or not
    // this save worked.
    const std::optional<QString> lastBefore = std::exchange(m_lastBeforeAdding, std::nullopt);
    if (saved) {
        m_saved = entries();
        if (m_savedForm)
            m_savedForm(form);
        // A slot or label sheet that showed the last entry keeps it; its own
        // file is written only now that the new entry is there to stay.
        if (lastBefore)
            emit lastEntryChanging(*lastBefore);
    } else {
        restore(m_saved);
    }
    // Reset only after lastEntryChanging, because keepShownEntry needs the count to tell old
    // entries from new ones.
    m_countBeforeAdding = -1;
    emit changed();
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
    // With duplicate names the earliest entry wins, so a later one of the same name is not reached
    // by name.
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
    // Without this an empty list would fall through to index -1 below.
    if (m_list.count() == 0)
        return {};
    const qsizetype at = indexOfName(name);
    return m_list.record(at >= 0 ? at : m_list.count() - 1).addressText();
}

QStringList ReturnAddressList::fiveLines(const QString &text)
{
    const QStringList typed = text.split(u'\n');
    QStringList out;
    // value(i) gives an empty string past the end: "A\nB" becomes A, B and three empty lines,
    // while a sixth typed line is dropped.
    for (int i = 0; i < LineCount; ++i)
        out << AddressRecord::fitted(typed.value(i));
    return out;
}

void ReturnAddressList::setLines(qsizetype index, const QStringList &lines)
{
    // Changes memory only; a save that fails afterwards undoes it.
    AddressRecord &record = m_list.record(index);
    for (int i = 0; i < LineCount; ++i)
        record.fields[std::size_t(i)] = AddressRecord::fitted(lines.value(i));
}

bool ReturnAddressList::keepShownEntry(QString &name, const QString &shownUntilNow, int capacity) const
{
    // Entries added since the last save are not what the name showed.
    const qsizetype at = indexOfName(name);
    // With entries A and B saved and C just appended, the count is 2. A sheet named "C" finds
    // index 2, which is not below 2, so it had been showing B and takes that name; a sheet named
    // "A" is left alone.
    if (at >= 0 && (m_countBeforeAdding < 0 || at < m_countBeforeAdding))
        return false;
    name = fittedToSlot(shownUntilNow, capacity, TextForm::MarkedSlot);
    return true;
}

void ReturnAddressList::append(const QStringList &lines)
{
    // Only the first append since the last save is noted, so adding C and then D after B still
    // reports B. An empty list has no last entry to note.
    if (count() > 0 && !m_lastBeforeAdding) {
        m_lastBeforeAdding = names().constLast();
        m_countBeforeAdding = count();
    }
    AddressRecord record;
    for (int i = 0; i < LineCount; ++i)
        record.fields[std::size_t(i)] = AddressRecord::fitted(lines.value(i));
    m_list.append(record);
}

} // namespace envelopia
