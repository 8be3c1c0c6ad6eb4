#pragma once
// The address list control's model: one row per entry of the list, Line 1
// shown, the entry key carried. Under sort key 1 the rows keep the
// collated order of their text by themselves.
#include <QAbstractListModel>
#include <QSortFilterProxyModel>

namespace envelopia {

class TSortList;

class AddressListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int KeyRole = Qt::UserRole + 1;

    explicit AddressListModel(const TSortList &list, QObject *parent = nullptr)
        : QAbstractListModel(parent), m_list(list) {}
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The list changed: every row is read again.
    void refill();

private:
    const TSortList &m_list;
};

// Rows in the order of the list's text comparison, or as the model has them.
class AddressListOrder : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setSortedByText(bool sorted);

    // The first row whose text begins with `prefix`, without regard to
    // case; -1 when none.
    int findPrefix(const QString &prefix) const;
    // The first row carrying the entry key, or -1.
    int rowOfKey(int key) const;
    // The first row whose text equals `text` under the list comparison.
    int rowOfText(const QString &text) const;
    QString keyOfRow(int row) const;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

} // namespace envelopia
