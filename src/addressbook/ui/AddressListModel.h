#pragma once
// The address list control's model: one row per entry of the list, Line 1
// shown, the entry key carried. The rows follow the list's order: every
// change of the list sorts it, so under sort key 1 they are already in the
// order of their text, and a large book shows at once.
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

// Look-ups over the rows of the list control.
class AddressListOrder : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // The first row whose text begins with `prefix`, without regard to
    // case; -1 when none.
    int findPrefix(const QString &prefix) const;
    // The first row carrying the entry key, or -1.
    int rowOfKey(int key) const;
    // The first row whose text equals `text` under the list comparison.
    int rowOfText(const QString &text) const;
    QString keyOfRow(int row) const;
};

} // namespace envelopia
