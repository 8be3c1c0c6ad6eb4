/*
 * Keeps one address book open in memory and moves it between the list, the disk, the settings and
 * the recent books list. The list's file name marks the current book: read() fills the list from
 * it and writeTo() swaps it for the length of one write. Opening, creating and saving under a new
 * name all end in remember(), which stores the name and announces it. A rejected flag set by
 * read() stops save() from overwriting a file that is there but could not be read as a book, and
 * an unsaved flag records whether the last write of the current book succeeded.
 */
#include "addressbook/AddressBookDocument.h"

#include "addressbook/ReturnAddresses.h"
#include "addressbook/UnicodeBookNotice.h"
#include "core/AppContext.h"
#include "common/RegularFile.h"
#include "core/FileHelpers.h"
#include "platform/Dialogs.h"
#include "platform/ProfileFile.h"
#include "platform/ReportErrors.h"

#include <QFile>
#include <QFileInfo>

namespace envelopia {

AddressRecord sampleBusinessAddress()
{
    AddressRecord r;
    r.fields[0] = QStringLiteral("Northwind Stationery Co.");
    r.fields[1] = QStringLiteral("48 Market Street");
    r.fields[2] = QStringLiteral("Springfield, IL  62701");
    return r;
}

// Takes the sort key and book name from the settings, so these must be filled in before
// construction. No book is read here; the list stays without the book's entries until read() or
// one of the opening methods runs.
AddressBookDocument::AddressBookDocument(AppContext &context, QObject *parent)
    : QObject(parent), m_context(context), m_list(context.folders.dataFile(QString::fromLatin1(kReturnAddressFile))),
      m_captions(AddressCaptions::defaults())
{
    m_list.setSortKey(quint8(m_context.settings.sortKey));
    m_list.fileName = m_context.settings.addressFileName;
}

// The stored folder is checked on each call, so one that has since been removed or unmounted gives
// way to the data folder.
QString AddressBookDocument::bookFolder() const
{
    const QString folder = m_context.settings.openBookDir;
    return QFileInfo(folder).isDir() ? folder : m_context.folders.dataFolder;
}

void AddressBookDocument::loadRecent()
{
    m_recent.load(m_context.folders.dataFile(QString::fromLatin1(kRecentBooksFile)));
    emit recentChanged();
}

bool AddressBookDocument::saveRecent() const
{
    return m_recent.save(m_context.folders.dataFile(QString::fromLatin1(kRecentBooksFile)));
}

bool AddressBookDocument::read()
{
    const BookReading reading = ReadFile(m_list, m_captions, &m_context.dialogs);
    // A file that is there but could not be read (a pipe, a device, no
    // permission) is kept from every save as a file that is no book is; its
    // entries are not shown.
    const bool there = QFileInfo::exists(m_list.fileName);
    if (reading.outcome == BookReading::CannotOpen && there)
        m_list.clear();
    // A missing file is not rejected: with reading failed and nothing there the flag stays false,
    // so a later save() may create the book.
    m_rejected = !reading && there;
    m_unsaved = false;
    // Text is kept only when the file could not be opened. For a file that opened but is no book
    // it stays empty, so readOrReport() shows nothing and save() uses its own wording.
    m_rejection = reading.outcome == BookReading::CannotOpen && there ? reading.error : QString();
    emit entriesReplaced();
    return bool(reading);
}

bool AddressBookDocument::readOrReport()
{
    if (read())
        return true;
    if (!m_rejection.isEmpty())
        m_context.dialogs.show({QStringLiteral("Cannot open the address book"), m_rejection, DialogIcon::Warning,
                                DialogButtons::Ok});
    return false;
}

std::optional<QString> AddressBookDocument::whyUnopenable(const QString &path)
{
    // The current book's name goes into the settings and the recent books
    // list, one line each: a name with a line break would split there.
    if (holdsLineBreak(path))
        return QStringLiteral("The name %1 holds a line break, which the settings and the list of recent books "
                              "cannot keep. Rename the file without it to open it.")
            .arg(shownWithLineBreaks(path));
    QFile file(path);
    // A missing file gives no reason against opening, so a path with nothing at it yet can still
    // be made current.
    if (const FileOpening opening = openRegularFile(file, kLargestBook);
        !opening && opening.outcome != FileOpening::Missing)
        return opening.error;
    return std::nullopt;
}

void AddressBookDocument::remember(const QString &path)
{
    // The folder always ends up with a closing slash, and the data folder stands in if the book's
    // own folder is gone. The recent list changes in memory only; saveRecent() writes it.
    QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        folder = m_context.folders.dataFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    m_context.settings.openBookDir = folder;
    m_context.settings.addressFileName = path;
    m_recent.add(path);
    emit recentChanged();
    reportFileErrors(m_context.dialogs, [&] {
        m_context.config.writeAddressFileName(path);
        m_context.config.writeOpenBookDir(folder);
    });
    emit bookChanged(path);
}

bool AddressBookDocument::open(const QString &path)
{
    // A book that cannot be opened at all is never made current: a pipe
    // stored as the current book would stop every later start.
    if (const auto reason = whyUnopenable(path)) {
        m_context.dialogs.show({QStringLiteral("Cannot open the address book"), *reason, DialogIcon::Warning,
                                DialogButtons::Ok});
        return false;
    }
    // The name is remembered before the book is read, and the result of read() is not passed on:
    // true means the path became current, not that entries were loaded.
    m_list.fileName = path;
    remember(path);
    read();
    return true;
}

void AddressBookDocument::openOrKeep(const QString &path)
{
    if (holdsLineBreak(path)) {
        m_context.dialogs.show({QStringLiteral("Cannot open the address book"), *whyUnopenable(path),
                                DialogIcon::Warning, DialogButtons::Ok});
        return;
    }
    // A failed read has already changed the list and the flags, so going back takes both the old
    // name and a second read(). What is remembered is whichever name is left standing. The line
    // break case was dealt with above, where whyUnopenable() is sure to hold a reason because it
    // tests for that first.
    const QString previous = m_list.fileName;
    m_list.fileName = path;
    if (!read()) {
        m_list.fileName = previous;
        read();
    }
    remember(m_list.fileName);
}

bool AddressBookDocument::writeTo(const QString &path)
{
    // SaveFile is given no path, so the target is lent to the list and taken back afterwards. The
    // current book does not change here; callers that want to move to the new file do so once this
    // returns true.
    const QString previous = m_list.fileName;
    m_list.fileName = path;
    bool written = false;
    TextForm form = TextForm::Cp1252;
    reportFileErrors(m_context.dialogs, [&] { written = SaveFile(m_list, m_captions, &form); });
    m_list.fileName = previous;
    if (written)
        tellOnceAboutUnicodeBooks(m_context, form);
    return written;
}

void AddressBookDocument::save()
{
    if (m_rejected) {
        const QString why = m_rejection.isEmpty()
                                ? m_list.fileName + QStringLiteral(" is not an Envelopia Address Book")
                                : m_rejection;
        m_context.dialogs.inform(QStringLiteral("Not saved"),
                                 why + QStringLiteral(" and is not overwritten.\n\nUse \"Save Address Book As\" to "
                                                      "keep these addresses in a new book."));
        m_unsaved = true;
        return;
    }
    // Refusing the copy falls through to an ordinary write at the present place.
    if (inWriteProtectedProgramFolder()
        && m_context.dialogs.confirm(
            QStringLiteral("File in Program File tree"),
            QStringLiteral("This address book file is in your Program Files folder tree.\n Windows Vista may not allow "
                           "you to save or edit files in the program folder tree.\n\nDo you want to copy the file "
                           "to your Documents folder so you can save changes?"),
            DialogButtons::YesCancel)) {
        copyToDataFolder();
        return;
    }
    m_unsaved = !writeTo(m_list.fileName);
}

bool AddressBookDocument::inWriteProtectedProgramFolder() const
{
    // The closing slash keeps the match to whole folder names: with /opt/app/ as program folder,
    // /opt/app-data/book does not count as inside it.
    const QString programFolder = withTrailingSlash(m_context.folders.programFolder);
    return m_list.fileName.startsWith(programFolder) && !QFileInfo(programFolder).isWritable();
}

void AddressBookDocument::copyToDataFolder()
{
    const QString target = m_context.folders.dataFile(QFileInfo(m_list.fileName).fileName());
    if (QFileInfo::exists(target)
        && !m_context.dialogs.confirmOverwrite(target + QStringLiteral(" already exists.\nOverwrite?")))
        return;
    // The document moves to the copy only after it is written; on failure the old name stays
    // current and the entries count as unsaved.
    if (!writeTo(target)) {
        m_unsaved = true;
        return;
    }
    m_list.fileName = target;
    m_rejected = false;
    m_unsaved = false;
    m_context.settings.addressFileName = target;
    reportFileErrors(m_context.dialogs, [&] { m_context.config.writeAddressFileName(target); });
    emit bookChanged(target);
}

bool AddressBookDocument::createNew(const QString &path)
{
    if (holdsLineBreak(path)) {
        m_context.dialogs.show({QStringLiteral("Cannot make the address book"), *whyUnopenable(path),
                                DialogIcon::Warning, DialogButtons::Ok});
        return false;
    }
    if (QFileInfo::exists(path)
        && !m_context.dialogs.confirmOverwrite(path + QStringLiteral(" already exists.  Do you want to overwrite ") +
                                               path + u'?'))
        return false;
    m_list.fileName = path;
    m_list.clear();
    m_list.lastEntryKey = -1;
    m_list.append(sampleBusinessAddress());
    m_rejected = false; // the user chose to replace the file
    // The flag must be cleared before this call or save() would refuse, and the file must be
    // written before open() reads it back.
    save();
    open(path);
    return true;
}

void AddressBookDocument::saveAs(const QString &path)
{
    if (QFileInfo::exists(path) && !m_context.dialogs.confirmOverwrite(path + QStringLiteral(" already exists.\nOverwrite?")))
        return;
    // Writing under a name the user chose (and agreed to overwrite).
    const bool written = writeTo(path);
    // A copy written elsewhere leaves the current book's unsaved state alone.
    if (path == m_list.fileName)
        m_unsaved = !written;
    if (!written || path == m_list.fileName) {
        m_rejected = m_rejected && path != m_list.fileName;
        return;
    }
    if (m_context.dialogs.confirm(QStringLiteral("Use it now?"),
                                  QStringLiteral("Do you want to use ") + path + QStringLiteral(" now?\n"),
                                  DialogButtons::YesCancel)) {
        // No read is needed, as the list already holds the entries just written.
        m_list.fileName = path;
        m_rejected = false;
        m_unsaved = false;
        remember(path);
    }
}

bool AddressBookDocument::merge(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        m_context.dialogs.inform(QStringLiteral("File doesn't exist"), path + QStringLiteral(" doesn't exist"));
        return false;
    }
    if (path == m_list.fileName) {
        m_context.dialogs.inform(QStringLiteral("This is the current address book"),
                                 path + QStringLiteral(" is the current address book.\n\nYou cannot append an address "
                                                       "book upon itself"));
        return false;
    }
    // The entries go straight into the open list, before the user is asked. Cancel therefore takes
    // them out by reading the current book from disk again, and the method returns true for either
    // answer.
    const int added = AppendFile(m_list, path, &m_context.dialogs);
    if (added <= 0) {
        m_context.dialogs.inform(QStringLiteral("Unable to append"), QStringLiteral("Unable to append addresses from ") + path);
        return false;
    }
    emit entriesReplaced();
    if (m_context.dialogs.confirm(QStringLiteral("Addresses imported"),
                                  QStringLiteral("%1 addresses imported from: %2.\n\nClick \"OK\" to save the merge,  "
                                                 "or \"Cancel\" to cancel the merge")
                                      .arg(added)
                                      .arg(path),
                                  DialogButtons::OkCancel))
        save();
    else
        read();
    return true;
}

void AddressBookDocument::setSortKey(int key)
{
    reportFileErrors(m_context.dialogs, [&] { m_context.config.writeSortKey(key); });
    m_context.settings.sortKey = quint8(key);
    // The list needs the new key before it sorts. No signal is emitted, so the caller has to
    // refresh what it shows.
    m_list.setSortKey(quint8(key));
    m_list.sort();
}

} // namespace envelopia
