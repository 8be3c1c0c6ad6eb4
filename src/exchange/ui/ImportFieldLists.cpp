/*
 * Two list widgets trade field names by drag and drop, and both carry out a drop themselves
 * instead of leaving it to Qt: dropEvent finds the list the drag began in and hands it to
 * dropFrom, which does the moving. A mapped list also has a capacity, reports a refused field
 * through a callback, and emits changed so that a listener can recompute what depends on it.
 */
#include "exchange/ui/ImportFieldLists.h"

#include <QDropEvent>
#include <QKeyEvent>

namespace envelopia {

SourceFieldList::SourceFieldList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

void SourceFieldList::dropEvent(QDropEvent *event)
{
    dropFrom(qobject_cast<QListWidget *>(event->source()));
    // Reporting IgnoreAction keeps the view the drag began in from deleting its selected rows
    // after a move; dropFrom has already removed them where needed.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

void SourceFieldList::dropFrom(QListWidget *origin)
{
    // A field dragged back here leaves its line or optional field.
    if (auto *mapped = qobject_cast<MappedFieldList *>(origin)) {
        qDeleteAll(mapped->selectedItems());
        emit mapped->changed();
    }
}

MappedFieldList::MappedFieldList(int capacity, std::function<void()> full, QWidget *parent)
    : QListWidget(parent), m_capacity(capacity), m_full(std::move(full))
{
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

QStringList MappedFieldList::names() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << item(i)->text();
    return out;
}

bool MappedFieldList::addField(const QString &name)
{
    // A one-field slot replaces what it holds, so only the larger lists can refuse.
    if (m_capacity == 1) {
        clear();
    } else if (count() >= m_capacity) {
        m_full();
        return false;
    }
    addItem(name);
    emit changed();
    return true;
}

void MappedFieldList::dropEvent(QDropEvent *event)
{
    auto *origin = qobject_cast<QListWidget *>(event->source());
    if (!origin) {
        event->ignore();
        return;
    }
    QListWidgetItem *at = itemAt(event->position().toPoint());
    dropFrom(origin, at ? row(at) : count());
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

void MappedFieldList::dropFrom(QListWidget *origin, int row)
{
    QStringList names;
    for (QListWidgetItem *item : origin->selectedItems())
        names << item->text();
    if (origin == this) {
        // Reordered within the line.
        QListWidgetItem *moved = currentItem();
        if (moved && row != this->row(moved)) {
            takeItem(this->row(moved));
            // Taking the item shortens the list: with three items, a drop on blank space gives row
            // 3, but two remain, so the item goes in at 2, the end.
            insertItem(qMin(row, count()), moved);
        }
        emit changed();
        return;
    }
    if (m_capacity == 1) {
        clear();
        names = names.mid(0, 1);
        row = 0;
    } else if (count() + names.size() > m_capacity) {
        // All or nothing: with four of five places taken, dropping two fields refuses both and
        // leaves the origin alone.
        m_full();
        return;
    }
    for (const QString &name : std::as_const(names))
        insertItem(row++, name);
    // From another line or slot the fields move; from the source they are copied.
    if (auto *mapped = qobject_cast<MappedFieldList *>(origin)) {
        qDeleteAll(mapped->selectedItems());
        emit mapped->changed();
    }
    emit changed();
}

void MappedFieldList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        qDeleteAll(selectedItems());
        emit changed();
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace envelopia
