#pragma once
// TSortList: the program-wide address list of the open address book, with
// the book's file name, the entry keys and the sort orders. Reading and
// writing books is the address book file's (AddressBookFile.h).
#include "addressbook/AddressRecord.h"
#include "addressbook/SortableList.h"
#include "addressbook/TextCollation.h"

#include <functional>
#include <vector>

namespace envelopia {

// The list's sort keys as stored in the configuration: the entry key, one
// of the first four address lines, or the last word of the first line.
enum SortKey : quint8 {
    SortByEntryKey = 0,
    SortByLine1 = 1,
    SortByLine2 = 2,
    SortByLine3 = 3,
    SortByLine4 = 4,
    SortByLastWord = 5,
};

struct TAddressObj {
    AddressRecord record;
};

class TSortList : public TSortableList<TAddressObj> {
public:
    // `returnFilePath`: the return-address file, whose header carries no
    // captions.
    explicit TSortList(QString returnFilePath) : m_returnFile(std::move(returnFilePath)) {}

    QString fileName;
    int lastEntryKey = -1;

    // A slot of an entry; empty for an index outside the list.
    QString field(qsizetype index, int slot) const;
    // Issues the next entry key.
    QString nextKey() { return QString::number(++lastEntryKey); }
    // Appends an entry under the next key.
    TAddressObj &append(const AddressRecord &record);
    TAddressObj &append(AddressRecord &&record);
    // The entry carrying an entry key, or -1.
    qsizetype indexOfKey(const QString &key) const;
    const AddressRecord &record(qsizetype index) const { return object(index)->record; }
    AddressRecord &record(qsizetype index) { return object(index)->record; }

    bool isReturnFile() const { return fileName == m_returnFile; }
    // What an entry is sorted by under the current sort key.
    QString sortText(qsizetype index) const;

protected:
    int compareEntries(qsizetype a, qsizetype b) const override;
    void prepareSort() override;
    void finishSort() override;

private:
    QString m_returnFile;
    CollationKeys m_sortKeys; // only while sorting
};

} // namespace envelopia
