#pragma once
// The return-address list of the whole run ("RETURN.RTN" in the data
// folder, the address book format without captions). A return address is
// named by its first line; a name no entry has picks the last entry.
#include "addressbook/SortList.h"

#include <QStringList>

namespace envelopia {

class Dialogs;

class ReturnAddressList {
public:
    static constexpr int LineCount = 5;

    explicit ReturnAddressList(const QString &path);

    // Reads the file; a missing one is first written with the sample entry
    // (a failure to write it is shown through `dialogs`).
    void load(Dialogs &dialogs);
    // Writes the whole list at once (temporary file, rename): false, after
    // the message, when it could not be written; the old file stays whole.
    bool save(Dialogs &dialogs);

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

    // Text typed in a box as the five stored lines: the first five lines,
    // each cut to 40 characters, missing ones empty.
    static QStringList fiveLines(const QString &text);
    void setLines(qsizetype index, const QStringList &lines);
    void append(const QStringList &lines);
    void remove(qsizetype index) { m_list.remove(index); }

private:
    TSortList m_list;
};

} // namespace envelopia
