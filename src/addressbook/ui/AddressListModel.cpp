/*
 * Presents the address list's entries as rows and finds rows by typed prefix, entry key or text.
 * The model copies nothing: each read goes to the list it refers to, which must outlive it, and
 * refill tells the views to read again. The look-ups walk the proxy's rows from the top, so the
 * row numbers they take and return are the proxy's.
 */
#include "addressbook/ui/AddressListModel.h"

#include "addressbook/AddressSearch.h"

#include "addressbook/SortList.h"
#include "addressbook/TextCollation.h"

namespace envelopia {

int AddressListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_list.count());
}

QVariant AddressListModel::data(const QModelIndex &index, int role) const
{
    // An index made before the list shrank can point past its end; it yields an empty value.
    if (!index.isValid() || index.row() >= m_list.count())
        return {};
    if (role == Qt::DisplayRole)
        return m_list.record(index.row()).fields[0];
    // The key is the entry's own text read as a number, while the visible text comes from the
    // record.
    if (role == KeyRole)
        return m_list.text(index.row()).toInt();
    return {};
}

// A reset drops the views' selection, so a row that should stay selected has to be found again,
// for example with rowOfKey.
void AddressListModel::refill()
{
    beginResetModel();
    endResetModel();
}

int AddressListOrder::findPrefix(const QString &prefix) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (beginsWithTyped(index(row, 0).data().toString(), prefix))
            return row;
    }
    return -1;
}

int AddressListOrder::rowOfKey(int key) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (index(row, 0).data(AddressListModel::KeyRole).toInt() == key)
            return row;
    }
    return -1;
}

int AddressListOrder::rowOfText(const QString &text) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (compareText(index(row, 0).data().toString(), text) == 0)
            return row;
    }
    return -1;
}

// The key passes through a number, so an entry text of "007" comes back as "7"; a row out of range
// gives an empty string.
QString AddressListOrder::keyOfRow(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return QString::number(index(row, 0).data(AddressListModel::KeyRole).toInt());
}

} // namespace envelopia
