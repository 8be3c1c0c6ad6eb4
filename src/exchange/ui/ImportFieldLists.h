#pragma once
// The mapping step's lists: the source fields, dragged onto the five address
// line lists (five fields each at most) and the five optional-field slots
// (one field each); dropped back onto the source list, a field leaves the
// list it came from.
#include <QListWidget>
#include <functional>

namespace envelopia {

class SourceFieldList : public QListWidget {
    Q_OBJECT
public:
    explicit SourceFieldList(QWidget *parent = nullptr);
    // What a drop of `origin`'s selected fields does here.
    void dropFrom(QListWidget *origin);

protected:
    void dropEvent(QDropEvent *event) override;
};

class MappedFieldList : public QListWidget {
    Q_OBJECT
public:
    // `capacity`: 5 for an address line, 1 for an optional field. `full` is
    // told when a field is refused for want of room.
    MappedFieldList(int capacity, std::function<void()> full, QWidget *parent = nullptr);

    QStringList names() const;
    // Adds a field at the end; false (after `full`) when there is no room.
    bool addField(const QString &name);
    // What a drop of `origin`'s selected fields before `row` does here.
    void dropFrom(QListWidget *origin, int row);

signals:
    void changed();

protected:
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_capacity;
    std::function<void()> m_full;
};

} // namespace envelopia
