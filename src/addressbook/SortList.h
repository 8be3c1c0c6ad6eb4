#pragma once
// TSortList: the program-wide address list of the open address book, with
// the book's file name, the entry keys and the sort orders.
#include "addressbook/AddressRecord.h"
#include "addressbook/SortableList.h"

#include <QCollatorSortKey>
#include <array>
#include <functional>
#include <vector>

namespace envelopia {

class Dialogs;

struct TAddressObj {
    AddressRecord record;
};

// The five optional-field captions; they belong to the book read last.
struct AddressCaptions {
    static constexpr int Count = 5;
    static constexpr int Capacity = 20;
    std::array<QString, Count> texts;
    static AddressCaptions defaults();
    QStringList list() const;
};

// True when the file starts with the book signature's length byte and its
// first nine characters (the version is not compared).
bool hasAddressBookSignature(const QString &path);

class TSortList : public TSortableList<TAddressObj> {
public:
    // `returnFilePath`: the return-address file, whose header carries no
    // captions.
    explicit TSortList(QString returnFilePath) : m_returnFile(std::move(returnFilePath)) {}

    QString fileName;
    int lastEntryKey = -1;

    // Reads the book named by fileName, replacing the entries: false when
    // it cannot be opened (the list is left as it was) or lacks the
    // signature (the list is then empty). A read-only file is offered to be
    // made writable through `dialogs` when one is given.
    bool ReadFile(AddressCaptions &captions, Dialogs *dialogs = nullptr);
    // Writes the whole book to a temporary file renamed over the old one:
    // false when the file cannot be created (the old book stays whole);
    // throws FileError when writing fails.
    bool SaveFile(const AddressCaptions &captions);
    // Appends the addresses of another book: how many, or -1 when it cannot
    // be opened or lacks the signature.
    int AppendFile(const QString &path, Dialogs *dialogs = nullptr);
    // A new book of the entries whose Line 1 equals one of `texts`.
    bool saveSubset(const QString &path, const QStringList &texts, const AddressCaptions &captions) const;

    // A slot of an entry; empty for an index outside the list.
    QString field(qsizetype index, int slot) const;
    // Issues the next entry key.
    QString nextKey() { return QString::number(++lastEntryKey); }
    // Appends an entry under the next key.
    TAddressObj &append(const AddressRecord &record);
    // The entry carrying an entry key, or -1.
    qsizetype indexOfKey(const QString &key) const;
    const AddressRecord &record(qsizetype index) const { return object(index)->record; }
    AddressRecord &record(qsizetype index) { return object(index)->record; }

    bool isReturnFile() const { return fileName == m_returnFile; }

protected:
    int compareEntries(qsizetype a, qsizetype b) const override;
    void prepareSort() override;
    void finishSort() override;
    void swapEntries(qsizetype a, qsizetype b) override;

private:
    QString sortText(qsizetype index) const;
    void offerWritable(const QString &path, Dialogs *dialogs) const;

    QString m_returnFile;
    std::vector<QCollatorSortKey> m_sortKeys; // only while sorting
};

} // namespace envelopia
