#pragma once
// The return-address list of the whole run ("RETURN.RTN" in the data
// folder, the address book format without captions). A return address is
// named by its first line; a name no entry has picks the last entry.
//
// The windows share one list, `shared(context)`: every change is made on it
// and saved at once, and `changed` tells the other windows to show it again.
#include "addressbook/SortList.h"

#include <QObject>

#include <functional>
#include <optional>
#include <QStringList>

namespace envelopia {

struct AppContext;
class Dialogs;

class ReturnAddressList : public QObject {
    Q_OBJECT
public:
    static constexpr int LineCount = 5;

    explicit ReturnAddressList(const QString &path);

    // The program's one list of the data folder, read the first time it is
    // asked for.
    static ReturnAddressList &shared(AppContext &context);

    // Reads the file; a missing one is first written with the sample entry
    // (a failure to write it is shown through `dialogs`). A file that is no
    // return-address list is kept beside as "RETURN.RTN.bad", the user is
    // told, and the list starts again from the sample entry.
    // A file that is there but cannot be read (no permission, not a regular
    // file, too large) is left alone and never saved over; the list is empty.
    void load(Dialogs &dialogs);
    // Why the list read is not the user's (the file was damaged or could not
    // be read); empty when it is. A print that uses a return address must
    // not go on with the sample in its place.
    QString problem() const { return m_problem; }
    // Writes the whole list at once (temporary file, rename): false, after
    // one message, when it could not be written; the old file stays whole
    // and the list goes back to what the file holds, so an entry that was
    // not saved is never listed or printed. Either way the windows are told
    // the list changed; an entry added is announced (lastEntryChanging)
    // only once it is saved.
    bool save(Dialogs &dialogs);
    // Told the form of each saved file (the shared list tells the user, once,
    // when the file takes the Unicode form).
    void onSaved(std::function<void(TextForm)> notice) { m_savedForm = std::move(notice); }

    QString fileName() const { return m_list.fileName; }
    qsizetype count() const { return m_list.count(); }
    // The names (first lines) in list order.
    QStringList names() const;
    // The first entry, in list order, whose first line is exactly `name`; -1
    // for none.
    qsizetype indexOfName(const QString &name) const;
    // The five lines of an entry, empty ones included.
    QStringList lines(qsizetype index) const;
    // The lines a slot or label sheet prints for `name`: that entry's, or the
    // last entry's when no entry has the name; empty lines left out.
    QStringList addressLinesFor(const QString &name) const;
    // Told that an entry is about to be added after `shownUntilNow`: a
    // `name` (of a slot or label sheet, held in `capacity` characters) that
    // matches no entry showed that last entry and becomes its name, so the
    // new one does not take its place. True when `name` was changed.
    bool keepShownEntry(QString &name, const QString &shownUntilNow, int capacity) const;

    // Text typed in a box as the five stored lines: the first five lines,
    // each cut to 40 characters, missing ones empty.
    static QStringList fiveLines(const QString &text);
    void setLines(qsizetype index, const QStringList &lines);
    void append(const QStringList &lines);
    void remove(qsizetype index) { m_list.remove(index); }

signals:
    void changed();
    // An entry is about to be added after `shownUntilNow`, the last entry,
    // which every name that matches no entry shows until then: an envelope
    // or label sheet showing it keeps it rather than take the new one.
    void lastEntryChanging(const QString &shownUntilNow);

private:
    bool setAsideDamagedFile(Dialogs &dialogs);

    QList<AddressRecord> entries() const;
    void restore(const QList<AddressRecord> &entries);

    TSortList m_list;
    QList<AddressRecord> m_saved; // what the file holds: the list after a failed save
    // The last entry's name before the first entry added since the last
    // save, and how many entries there were then.
    std::optional<QString> m_lastBeforeAdding;
    qsizetype m_countBeforeAdding = -1;
    // A damaged file that could not be set aside, or one that cannot be
    // read, is never saved over.
    bool m_damagedKept = false;
    QString m_problem;
    std::function<void(TextForm)> m_savedForm;
};

} // namespace envelopia
