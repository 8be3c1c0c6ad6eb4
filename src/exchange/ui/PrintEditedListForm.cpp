/*
 * Runs a dialog in which addresses of a book are copied into a separate print list, to be printed
 * after the window closes or saved as a new book. The print list object holds the picks; the
 * right-hand list widget is only a view, rebuilt from it after each change. Rows of both widgets
 * carry a key string, and the commands that pick and delete pass these keys on instead of row
 * numbers. Showing the window empties the print list, and the order chosen in the menu is applied
 * to it only when Print accepts the dialog.
 */
#include "exchange/ui/PrintEditedListForm.h"

#include "addressbook/AddressBookFile.h"
#include "addressbook/SortList.h"
#include "platform/Dialogs.h"
#include "platform/ReportErrors.h"
#include "platform/ui/PlacedWindow.h"

#include <QActionGroup>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace envelopia {
namespace {

// The role under which a row keeps its record's key. The visible text is the first line alone,
// which two addresses may share, so it can't identify a record.
constexpr int kKeyRole = Qt::UserRole;

// Walks the rows from top to bottom, so the keys come in list order whatever order the user
// clicked them in. No selection gives an empty list.
QStringList selectedKeys(const QListWidget *list)
{
    QStringList keys;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected())
            keys << list->item(row)->data(kKeyRole).toString();
    }
    return keys;
}

} // namespace

// The book is held by reference and must outlive the dialog, while the captions are copied. Both
// lists are still empty after construction; showEvent() fills them.
TPrintEditedListForm::TPrintEditedListForm(const TSortList &book, const AddressCaptions &captions, Dialogs &dialogs,
                                           QWidget *parent)
    : GradientDialog(parent), m_book(book), m_captions(captions), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("PrintEditedListForm"));
    setWindowTitle(QStringLiteral("Print Edited List"));
    m_printList.setSortKey(book.sortKey());

    auto *menus = new QMenuBar(this);
    QMenu *file = menus->addMenu(QStringLiteral("&File"));
    connect(file->addAction(QStringLiteral("&Generate New Address Book From Print List")), &QAction::triggered, this,
            &TPrintEditedListForm::GenerateNewBookClick);
    connect(file->addAction(QStringLiteral("&Exit")), &QAction::triggered, this, &QDialog::reject);
    QMenu *sort = menus->addMenu(QStringLiteral("&Sort"));
    m_byFirstLine = sort->addAction(QStringLiteral("Sort Print Job by &First Line"));
    m_byLastWord = sort->addAction(QStringLiteral("Sort Print Job by &Last Word"));
    m_noSort = sort->addAction(QStringLiteral("&Don't Sort Print Job"));
    auto *group = new QActionGroup(this);
    // Choosing the checked item again unchecks it.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction *a : {m_byFirstLine, m_byLastWord, m_noSort}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    // A book sorted by some other key leaves all three items unchecked, which order() reads as
    // AsPicked, just as if "Don't Sort" were checked.
    m_byFirstLine->setChecked(book.sortKey() == SortByLine1);
    m_byLastWord->setChecked(book.sortKey() == SortByLastWord);

    m_addresses = new QListWidget;
    m_addresses->setObjectName(QStringLiteral("lbAddress"));
    m_addresses->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_addresses->setDragEnabled(true);
    // The signal comes with a null item when the list loses its current row, as when showEvent()
    // clears it, hence the test.
    connect(m_addresses, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            showEntry(item->data(kKeyRole).toString());
    });
    connect(m_addresses, &QListWidget::itemDoubleClicked, this, &TPrintEditedListForm::MoveSelectedClick);
    m_printRows = new QListWidget;
    m_printRows->setObjectName(QStringLiteral("lbPrintList"));
    m_printRows->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_printRows->setAcceptDrops(true);
    // An item view gets its drag and drop events through its viewport, so the filter has to sit
    // there and not on the list. The filter installed last runs first, so eventFilter() sees a
    // drop before the list's own handling does.
    m_printRows->viewport()->installEventFilter(this);
    connect(m_printRows, &QListWidget::itemDoubleClicked, this, &TPrintEditedListForm::DeleteSelectedClick);

    m_text = new QTextEdit;
    m_text->setReadOnly(true);
    auto *fields = new QFormLayout;
    for (int i = 0; i < 5; ++i) {
        m_fields[std::size_t(i)] = new QLineEdit;
        m_fields[std::size_t(i)]->setReadOnly(true);
        fields->addRow(new QLabel(captions.texts[std::size_t(i)]), m_fields[std::size_t(i)]);
    }
    auto button = [this](const char *caption, void (TPrintEditedListForm::*command)()) {
        auto *b = new QPushButton(QString::fromLatin1(caption));
        connect(b, &QPushButton::clicked, this, command);
        return b;
    };
    // The link's target "save" is never looked at: activating the label runs the same command as
    // the File menu item.
    auto *save = new QLabel(QStringLiteral("<a href=\"save\" style=\"color: #ffff99\">Save Print List to new Address Book</a>"));
    connect(save, &QLabel::linkActivated, this, &TPrintEditedListForm::GenerateNewBookClick);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Address List")));
    left->addWidget(m_addresses, 1);
    auto *centre = new QVBoxLayout;
    centre->addWidget(m_text, 1);
    centre->addLayout(fields);
    centre->addWidget(button("Mo&ve Selected  >>", &TPrintEditedListForm::MoveSelectedClick));
    centre->addWidget(button("&Move All  >>", &TPrintEditedListForm::MoveAllClick));
    centre->addWidget(button("De&lete Selected", &TPrintEditedListForm::DeleteSelectedClick));
    centre->addWidget(button("&Delete All", &TPrintEditedListForm::DeleteAllClick));
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Print List")));
    right->addWidget(m_printRows, 1);
    right->addWidget(save);
    right->addWidget(button(" &Print ", &TPrintEditedListForm::PrintClick));
    auto *cancel = new QPushButton(QStringLiteral(" &Cancel "));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    right->addWidget(cancel);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(centre, 1);
    columns->addLayout(right, 1);
    // The widgets above were made without a parent. Putting their layouts into the one installed
    // on this dialog makes the dialog their parent, and so the one that deletes them.
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(columns);
    resizeForFont(*this, {760, 440});
}

void TPrintEditedListForm::showEvent(QShowEvent *event)
{
    GradientDialog::showEvent(event);
    // Every activation starts with an empty print list and the book afresh.
    m_printList.clear();
    refillPrintRows();
    m_addresses->clear();
    for (qsizetype i = 0; i < m_book.count(); ++i) {
        // Naming the list as parent appends the item and hands it over. The row shows the first
        // field, while the record's text becomes the key that showEntry() and addPicked() are
        // given.
        auto *item = new QListWidgetItem(m_book.record(i).fields[0], m_addresses);
        item->setData(kKeyRole, m_book.text(i));
    }
    // An empty book has no row 0, and item(0) would then be null.
    if (m_addresses->count() > 0) {
        m_addresses->setCurrentRow(0);
        showEntry(m_addresses->item(0)->data(kKeyRole).toString());
    }
}

// Takes over drags that started in the address list; other events, and drags from elsewhere, go on
// to the base class.
bool TPrintEditedListForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_printRows->viewport()) {
        // Both kinds must be accepted: Qt sends no drop to a place where the last move was
        // refused. Enter and move events derive from QDropEvent, so one cast serves for both.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDropEvent *>(event);
            if (drag->source() == m_addresses) {
                drag->acceptProposedAction();
                return true;
            }
        }
        if (event->type() == QEvent::Drop && static_cast<QDropEvent *>(event)->source() == m_addresses) {
            static_cast<QDropEvent *>(event)->acceptProposedAction();
            // The dragged data isn't read. The rows still selected in the address list are what
            // gets added, so a drop equals "Move Selected" and its position has no effect.
            // Returning true keeps the list from inserting rows of its own, which m_printList
            // would know nothing about.
            MoveSelectedClick();
            return true;
        }
    }
    return GradientDialog::eventFilter(watched, event);
}

// Looks the record up by key on each call, so no row number has to match a book index. A key the
// book doesn't have leaves the text and fields as they were.
void TPrintEditedListForm::showEntry(const QString &key)
{
    const qsizetype at = m_book.indexOfKey(key);
    if (at < 0)
        return;
    const AddressRecord &entry = m_book.record(at);
    m_text->setPlainText(entry.addressText().join(u'\n'));
    // The five boxes show the record's fields 5 to 9, under captions 0 to 4: box 2 shows
    // fields[7].
    for (int i = 0; i < 5; ++i)
        m_fields[std::size_t(i)]->setText(entry.fields[std::size_t(5 + i)]);
}

// Must follow every change to m_printList, or the view shows stale rows. Rebuilding drops the
// selection and the scroll position.
void TPrintEditedListForm::refillPrintRows()
{
    m_printRows->clear();
    for (qsizetype i = 0; i < m_printList.count(); ++i) {
        auto *item = new QListWidgetItem(m_printList.entry(i).lines[0], m_printRows);
        // This key comes from the print list and not from the book, because removeKeys() looks for
        // it there.
        item->setData(kKeyRole, m_printList.text(i));
    }
}

// Copies rather than moves: the rows stay in the address list and can be picked again.
// Double-click and drop end here too.
void TPrintEditedListForm::MoveSelectedClick()
{
    const QStringList keys = selectedKeys(m_addresses);
    // Each entry replaces the one before it, so the panel is left showing the last selected
    // address.
    for (const QString &key : keys)
        showEntry(key);
    m_printList.addPicked(m_book, keys);
    refillPrintRows();
}

void TPrintEditedListForm::MoveAllClick()
{
    m_printList.addAll(m_book);
    refillPrintRows();
}

// Takes entries off the print list only; the book is const here and keeps them. With nothing
// selected the user is told so and the list stays as it is.
void TPrintEditedListForm::DeleteSelectedClick()
{
    const QStringList keys = selectedKeys(m_printRows);
    if (keys.isEmpty()) {
        m_dialogs.inform(QStringLiteral("None selected"), QStringLiteral("No address selected"));
        return;
    }
    m_printList.removeKeys(keys);
    refillPrintRows();
}

void TPrintEditedListForm::DeleteAllClick()
{
    m_printList.clear();
    refillPrintRows();
}

// Falls through to AsPicked both for "Don't Sort" and for no checked item, which the menu group
// allows.
PrintListOrder TPrintEditedListForm::order() const
{
    if (m_byFirstLine->isChecked())
        return PrintListOrder::FirstLine;
    if (m_byLastWord->isChecked())
        return PrintListOrder::LastWord;
    return PrintListOrder::AsPicked;
}

QAction *TPrintEditedListForm::sortItem(PrintListOrder order) const
{
    switch (order) {
    case PrintListOrder::FirstLine: return m_byFirstLine;
    case PrintListOrder::LastWord: return m_byLastWord;
    case PrintListOrder::AsPicked: return m_noSort;
    }
    // Reached only by a value outside the enum; the switch covers each named order.
    return m_noSort;
}

// Sorting waits until now, so the rows on screen keep their order while the user edits. The view
// isn't refilled because accept() closes the window; Exit and Cancel reject and leave the list
// unsorted.
void TPrintEditedListForm::PrintClick()
{
    m_printList.sortBy(order());
    accept();
}

// Works from the rows in the view, so the order chosen in the Sort menu plays no part. The dialog
// stays open afterwards, whether or not the book was saved.
void TPrintEditedListForm::GenerateNewBookClick()
{
    if (m_printRows->count() == 0) {
        m_dialogs.inform(QStringLiteral("Empty list"), QStringLiteral("Print List is empty"));
        return;
    }
    // The file dialog starts in the folder of the current book. An empty path means the user
    // cancelled.
    const QString path = m_dialogs.chooseFile({QStringLiteral("Save Address Book As"),
                                               QStringLiteral("Address Files (*.ADD *.add)"),
                                               QFileInfo(m_book.fileName).absolutePath(), {}, QStringLiteral("ADD"), true});
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) && !m_dialogs.confirmOverwrite(path + QStringLiteral(" already exists.\nOverwrite?")))
        return;
    QStringList texts;
    for (int row = 0; row < m_printRows->count(); ++row)
        texts << m_printRows->item(row)->text();
    // Starts false because an error thrown by saveSubset() skips the assignment; once
    // reportFileErrors() has dealt with it, the failure message below follows.
    bool saved = false;
    reportFileErrors(m_dialogs, [&] { saved = saveSubset(m_book, path, texts, m_captions); });
    // The path is filled in after the count, so a "%1" inside a file name isn't taken for a
    // placeholder.
    if (saved)
        m_dialogs.inform(QStringLiteral("Addresses saved"),
                         QStringLiteral("%1 addresses saved to \n%2\n\nYou can load the new address book from the file "
                                        "menu of the Address Book screen")
                             .arg(m_printRows->count())
                             .arg(path));
    else
        m_dialogs.inform(QStringLiteral("Problem saving"), QStringLiteral("problem saving new address book"));
}

} // namespace envelopia
