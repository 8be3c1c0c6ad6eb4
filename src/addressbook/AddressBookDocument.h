#pragma once
// The open address book: the program-wide address list with the file it
// came from, and what happens to that file. Opening, saving, saving under
// another name, merging another book and copying a book out of the program
// folder live here, without a window; every question goes through Dialogs
// and every change of book is written to the configuration at once.
#include "addressbook/AddressBookFile.h"
#include "addressbook/RecentBooks.h"
#include "addressbook/SortList.h"

#include <QObject>

namespace envelopia {

struct AppContext;

class AddressBookDocument : public QObject {
    Q_OBJECT
public:
    explicit AddressBookDocument(AppContext &context, QObject *parent = nullptr);

    TSortList &list() { return m_list; }
    const TSortList &list() const { return m_list; }
    AddressCaptions &captions() { return m_captions; }
    const AddressCaptions &captions() const { return m_captions; }
    QString fileName() const { return m_list.fileName; }
    // True while the current file could not be read as a book: it is then
    // never overwritten by a save.
    bool rejected() const { return m_rejected; }
    // True after a save that did not reach the file (a full disk, a file
    // that is no book): the entries in memory differ from the file until a
    // save succeeds or the book is read again.
    bool hasUnsavedChanges() const { return m_unsaved; }

    // Reads the current file again; false when it is no readable book.
    bool read();
    // The same, and a file that cannot be opened at all (a pipe, a device,
    // too large, no permission) is reported.
    bool readOrReport();
    // Makes `path` the current book, remembers it and its folder, reads it;
    // a file that is there but cannot be opened is reported and the current
    // book stays (false).
    bool open(const QString &path);
    // Why an existing file at `path` cannot be opened as a book at all;
    // nothing for a missing file or one that opens.
    static std::optional<QString> whyUnopenable(const QString &path);
    // Like open, but when `path` cannot be read the previous book becomes
    // current again and is read back (and is the one remembered).
    void openOrKeep(const QString &path);
    // Saves the current book, unless it is a file that is no book; a book in
    // a write-protected program folder is offered to be copied to the data
    // folder instead.
    void save();
    // Writes the book into the data folder and makes that copy current.
    void copyToDataFolder();
    // A new book at `path` holding one sample entry, after the overwrite
    // question when the file exists; false when the user declined.
    bool createNew(const QString &path);
    // Writes the book under `path` (after the overwrite question) and offers
    // to go on with it.
    void saveAs(const QString &path);
    // Adds the entries of the book at `path` and asks whether to keep the
    // merge: false when nothing was added.
    bool merge(const QString &path);
    // Stores and applies a sort key.
    void setSortKey(int key);
    // True when the current book lies in a program folder this user cannot
    // write to: it could never be saved where it is.
    bool inWriteProtectedProgramFolder() const;
    // Where the book dialogs start: the last book folder, or the data folder.
    QString bookFolder() const;
    // Every book selected, created, reopened or found goes to the top.
    const RecentBooks &recent() const { return m_recent; }
    void loadRecent();
    bool saveRecent() const;

signals:
    // The current book's name changed.
    void bookChanged(const QString &path);
    // The entries changed wholesale (read, merged, replaced).
    void entriesReplaced();
    void recentChanged();

private:
    void remember(const QString &path);
    bool writeTo(const QString &path);

    AppContext &m_context;
    TSortList m_list;
    AddressCaptions m_captions;
    bool m_rejected = false;
    bool m_unsaved = false;
    QString m_rejection; // why a rejected file could not be opened at all
    RecentBooks m_recent;
};

// The entry a new book starts with.
AddressRecord sampleBusinessAddress();

} // namespace envelopia
