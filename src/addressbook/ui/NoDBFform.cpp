/*
 * Runs the address book window: a sorted list of entries, boxes that show and edit the selected
 * one, and commands that open, merge, save and print books. The document owns the entries and
 * captions, and m_list and m_captions are references into it. What the user sees are rows of
 * m_order, which sits on m_model; a row number is not an index into m_list, so the code goes from
 * row to entry key to index. After a change to the entries the list is refilled first and the row
 * looked up anew, because earlier row numbers no longer hold.
 */
#include "addressbook/ui/NoDBFform.h"

#include "addressbook/ui/AddressListModel.h"
#include "addressbook/ui/BackupCurrentTableForm.h"
#include "addressbook/ui/FileSearcherForm.h"
#include "addressbook/ui/MiscCaptionsForm.h"
#include "addressbook/ui/NewAddressForm.h"
#include "addressbook/ui/SearchForm.h"
#include "contentlists/BuiltinLists.h"
#include "addressbook/ReturnAddresses.h"
#include "contentlists/ListFiles.h"
#include "contentlists/ui/EditNotesForm.h"
#include "contentlists/ui/PrefixPopup.h"
#include "core/AppContext.h"
#include "common/AddressText.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/ReportErrors.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace envelopia {
namespace {

const QString kAddressFilter = QStringLiteral("Address Files (*.ADD *.add)");

} // namespace

TNoDBFform::TNoDBFform(AppContext &context, const QString &commandLineBook, QWidget *parent)
    : QMainWindow(parent), m_context(context), m_document(context), m_list(m_document.list()),
      m_captions(m_document.captions())
{
    setObjectName(QStringLiteral("NoDBFform"));
    // The suffix is compared in upper case, so "home.add" and "home.ADD" both count, but only when
    // the file exists. Otherwise the document's own file name stays.
    const bool bookOnCommandLine = QFileInfo(commandLineBook).suffix().toUpper() == QLatin1String("ADD")
        && QFileInfo::exists(commandLineBook);
    // This only names the book. It must come before the existence check and readBook() below,
    // which both work from m_list.fileName.
    if (bookOnCommandLine)
        m_list.fileName = commandLineBook;
    connect(&m_document, &AddressBookDocument::bookChanged, this, [this](const QString &path) {
        refreshCaption();
        emit bookChanged(path);
    });

    m_model = new AddressListModel(m_list, this);
    m_order = new AddressListOrder(this);
    m_order->setSourceModel(m_model);
    // The list control follows every wholesale change of the entries.
    connect(&m_document, &AddressBookDocument::entriesReplaced, m_model, &AddressListModel::refill);
    buildWindow();
    buildMenus();
    // loadPrefixes hands its result to m_prefixList, which is null until the widgets are built, so
    // it cannot run earlier.
    loadPrefixes();
    // The prefix list saved in any window shows here at once.
    connect(&ContentLists::shared(m_context), &ContentLists::changed, this, [this](EditedList list) {
        if (list == EditedList::Prefixes)
            loadPrefixes();
    });

    if (!QFileInfo::exists(m_list.fileName)) {
        const QFileInfo book(m_list.fileName);
        // The answer is only remembered here, for the main window to act on through startChoice().
        // A cancelled question leaves the choice at Nothing, and readBook() runs whatever the
        // answer.
        const DialogAnswer answer = m_context.dialogs.show(
            {QStringLiteral("Can't find file"),
             book.fileName() + QStringLiteral(" does not appear in\n") + book.absolutePath() +
                 QStringLiteral("\n\nClick YES to start a new address book\nClick NO to search for address book files"),
             DialogIcon::Question, DialogButtons::YesNo});
        if (answer == DialogAnswer::Yes)
            m_startChoice = StartNewBook;
        else if (answer == DialogAnswer::No)
            m_startChoice = SearchForBooks;
    }
    readBook();
    refreshCaptions();
    refreshCaption();
}

void TNoDBFform::readBook()
{
    m_document.readOrReport();
}

TNoDBFform::~TNoDBFform() = default;

// Without a readable prefix list the built-in one is used and also written to the data folder, so
// that later reads find a file. The popup gets its prefixes even if that write fails with a
// reported file error.
void TNoDBFform::loadPrefixes()
{
    const QString path = m_context.folders.dataFile(QString::fromLatin1(kPrefixListFile));
    if (const auto items = ContentLists::shared(m_context).read(EditedList::Prefixes)) {
        m_prefixes = *items;
    } else {
        m_prefixes = builtinPrefixList();
        reportFileErrors(m_context.dialogs, [&] { writeListFile(path, m_prefixes); });
    }
    m_prefixList->setPrefixes(m_prefixes);
}

void TNoDBFform::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    activate();
}

void TNoDBFform::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activate();
}

// Runs when the window is shown and again whenever it becomes active, so one appearance can bring
// it here twice. m_firstActivation keeps the jump to the first row to the first run; later runs
// leave the selection alone and only bring the sort menu and captions up to date.
void TNoDBFform::activate()
{
    checkSortItem(m_list.sortKey());
    if (m_firstActivation) {
        m_firstActivation = false;
        refillAndSelectFirst();
    }
    refreshCaptions();
}

void TNoDBFform::refreshCaption()
{
    setWindowTitle(QStringLiteral("Address Book:  ") + QFileInfo(m_list.fileName).fileName() + QStringLiteral("   ") +
                   QString::number(m_list.count()) + QStringLiteral(" addresses"));
}

// Works in both directions: a caption with text goes to its label, while an empty caption takes
// the label's present text, cut to the caption's capacity. After this no caption is blank unless
// its label is.
void TNoDBFform::refreshCaptions()
{
    for (int i = 0; i < 5; ++i) {
        QString &caption = m_captions.texts[std::size_t(i)];
        if (caption.isEmpty())
            caption = m_captionLabels[std::size_t(i)]->text().left(AddressCaptions::Capacity);
        else
            m_captionLabels[std::size_t(i)]->setText(caption);
    }
}

void TNoDBFform::refill()
{
    m_model->refill();
}

int TNoDBFform::rowCount() const
{
    return m_order->rowCount();
}

QString TNoDBFform::rowText(int row) const
{
    return m_order->index(row, 0).data().toString();
}

// The current index alone is not enough: clearSelection(), used by selectRow, leaves it in place,
// so a row counts only when it is also selected. Gives -1 otherwise.
int TNoDBFform::selectedRow() const
{
    const QModelIndex current = m_listView->currentIndex();
    return current.isValid() && m_listView->selectionModel()->isSelected(current) ? current.row() : -1;
}

QString TNoDBFform::selectedKey() const
{
    const int row = selectedRow();
    return row < 0 ? QString() : m_order->keyOfRow(row);
}

// A row out of range, such as the -1 of a failed lookup, clears the selection but leaves the boxes
// as they are. Callers that need them empty clear them themselves.
void TNoDBFform::selectRow(int row)
{
    if (row < 0 || row >= rowCount()) {
        m_listView->clearSelection();
        return;
    }
    m_listView->setCurrentIndex(m_order->index(row, 0));
    showEntry(m_order->keyOfRow(row));
}

void TNoDBFform::refillAndSelectFirst()
{
    // The entries were replaced (another book, a merge): the boxes no longer
    // show one of them.
    m_shownKey.clear();
    refill();
    if (rowCount() > 0) {
        selectRow(0);
        m_search->setText(rowText(0));
        // A hidden window must not be given the focus; the text is selected either way, so the
        // next typing replaces it.
        if (isVisible())
            m_search->setFocus();
        m_search->selectAll();
    } else {
        m_addressText->clear();
        for (QLineEdit *field : m_fields)
            field->clear();
    }
    refreshCaption();
}

// Moves to the entry matching what was typed. Unlike the other methods that choose a row, it does
// not write the row's text into the search field, which would overwrite the user's typing. Without
// a match the present row stays.
void TNoDBFform::typeAhead(const QString &text)
{
    if (text.isEmpty())
        return;
    const int row = m_order->findPrefix(text);
    if (row >= 0) {
        m_listView->setCurrentIndex(m_order->index(row, 0));
        showEntry(m_order->keyOfRow(row));
    }
}

void TNoDBFform::saveBook()
{
    m_document.save();
}

void TNoDBFform::copyToDataFolder()
{
    m_document.copyToDataFolder();
}

void TNoDBFform::SaveChangesClick()
{
    const QString text = m_addressText->toPlainText();
    if (text.isEmpty()) {
        m_context.dialogs.inform(QStringLiteral("No text"), QStringLiteral("no text in address"));
        return;
    }
    const QString first = text.section(u'\n', 0, 0);
    if (first.isEmpty()) {
        m_context.dialogs.inform(QStringLiteral("Empty line"), QStringLiteral("The first line must not be empty"));
        return;
    }
    if (!isAgreement(m_context.dialogs.show({QStringLiteral("Save"), QStringLiteral("Save Address for: ") + first,
                                             DialogIcon::Question, DialogButtons::YesCancel})))
        return;
    // The display row is turned into its key and then into the list's index, since the two orders
    // can differ.
    storeBoxes(m_list.indexOfKey(m_order->keyOfRow(selectedRow())));
    // Storing sorts the book again, so the entry may have moved. It is looked up by its first
    // line, cut as the stored field is; the full line would miss an entry whose first line was
    // shortened.
    const int row = m_order->rowOfText(AddressRecord::fitted(first));
    selectRow(row);
    if (row >= 0)
        m_search->setText(rowText(row));
    refreshCaption();
}

// Hides the window while a modal one runs, and shows it again only if it was visible before. A
// command started while this window is hidden therefore does not make it appear.
void TNoDBFform::hideAndRun(const std::function<void()> &modal)
{
    const bool wasVisible = isVisible();
    hide();
    modal();
    if (wasVisible)
        show();
}

void TNoDBFform::NewAddressClick()
{
    addAddressFromLines({});
}

void TNoDBFform::addAddressFromLines(const QStringList &lines)
{
    QString saved;
    // The form lives only inside the lambda, so the saved line is copied out before it is
    // destroyed. The form itself adds the entry to m_list and saves the book; what remains here is
    // to refill the rows and select the new one.
    hideAndRun([&] {
        TNewAddressForm form(m_list, m_captions, m_context.dialogs, [this] { saveBook(); }, this);
        form.addressText()->setPlainText(lines.isEmpty() ? QString() : lines.join(u'\n'));
        form.exec();
        saved = form.savedFirstLine();
    });
    refill();
    const int row = m_order->rowOfText(saved);
    selectRow(row);
    if (row >= 0)
        m_search->setText(rowText(row));
    refreshCaption();
}

void TNoDBFform::DeleteClick()
{
    const int row = selectedRow();
    if (row < 0) {
        m_context.dialogs.inform(QStringLiteral("No address selected"), QStringLiteral("No address selected"));
        return;
    }
    if (!isAgreement(m_context.dialogs.show({QStringLiteral("Delete"), QStringLiteral("Delete: ") + rowText(row),
                                             DialogIcon::Question, DialogButtons::YesCancel})))
        return;
    // The neighbour is noted by its text before the removal shifts the rows: the row above, or the
    // row below when the first is deleted. Deleting row 3 leads to the text of row 2. With a
    // single entry rowText(1) is empty, and nothing is selected afterwards.
    const QString neighbour = row == 0 ? rowText(1) : rowText(row - 1);
    const qsizetype index = m_list.indexOfKey(m_order->keyOfRow(row));
    if (index >= 0)
        m_list.remove(index);
    saveBook();
    refill();
    const int newRow = neighbour.isEmpty() ? -1 : m_order->rowOfText(neighbour);
    selectRow(newRow);
    if (newRow >= 0 && row < rowCount() - 1)
        m_search->setText(rowText(newRow));
    // With no row to select, selectRow leaves the boxes untouched, so they are emptied here or
    // they would go on showing the deleted entry.
    if (newRow < 0) {
        m_addressText->clear();
        for (QLineEdit *field : m_fields)
            field->clear();
    }
    refreshCaption();
}

void TNoDBFform::SearchClick()
{
    TSearchForm::Result result = TSearchForm::Result::Close;
    QString text;
    hide();
    {
        // The inner block destroys the search form before the window returns; its result and text
        // are copied out first.
        TSearchForm form(m_list, m_context.dialogs, m_context.help, parentWidget());
        form.exec();
        result = form.result();
        text = form.addressText();
    }
    // Use returns before show(), so the window stays hidden while the text goes to the envelope.
    if (result == TSearchForm::Result::Use) {
        emit useAddress(text);
        return;
    }
    show();
    if (result == TSearchForm::Result::Select) {
        m_addressText->setPlainText(text);
        const int row = m_order->rowOfText(text.section(u'\n', 0, 0));
        selectRow(row);
        if (row >= 0)
            m_search->setText(rowText(row));
        showEntry(m_order->keyOfRow(row));
        m_addressText->setPlainText(text);
    } else {
        m_useAddress->setFocus();
    }
}

// Sends what the boxes hold at this moment, so typed changes go to the envelope even when they are
// not saved in the book.
void TNoDBFform::UseThisAddressClick()
{
    emit useAddress(m_addressText->toPlainText());
    hide();
}

// When the document does not open the path, the list, boxes and selection are left as they were.
void TNoDBFform::openBook(const QString &path)
{
    if (!m_document.open(path))
        return;
    refillAndSelectFirst();
    refreshCaptions();
}

void TNoDBFform::SelectAddressBook()
{
    const QString chosen = m_context.dialogs.chooseFile({QStringLiteral("Choose an address file... "), kAddressFilter,
                                                         m_document.bookFolder(), {}, QStringLiteral("ADD"), false});
    if (!chosen.isEmpty()) {
        openBook(chosen);
        return;
    }
    // A cancelled choice does not simply return: the current book is read again and its first row
    // selected.
    readBook();
    refillAndSelectFirst();
    refreshCaptions();
}

void TNoDBFform::CreateNewAddressBook()
{
    const QString chosen = m_context.dialogs.chooseFile({QStringLiteral("Enter a name for the New Address Book "),
                                                         kAddressFilter, m_document.bookFolder(), {},
                                                         QStringLiteral("ADD"), true});
    if (chosen.isEmpty() || !m_document.createNew(chosen))
        return;
    refillAndSelectFirst();
    refreshCaptions();
}

void TNoDBFform::SaveAddressBookAs()
{
    const QString current = m_list.fileName;
    const QString chosen = m_context.dialogs.chooseFile({QStringLiteral("Save Address Book As"), kAddressFilter,
                                                         QFileInfo(current).absolutePath(), current,
                                                         QStringLiteral("ADD"), true});
    if (!chosen.isEmpty())
        m_document.saveAs(chosen);
}

// Both a refusal and a cancelled file choice end here without touching the list. After a merge the
// captions are not refreshed, unlike after opening a book.
void TNoDBFform::MergeWithAnotherBook()
{
    if (!m_context.dialogs.confirm(
            QStringLiteral("Select an address book"),
            QStringLiteral("You will be asked to select an address book to merge with the current one.\nThe "
                           "addresses from that address book will be added to the current Address Book.\n\n Continue?"),
            DialogButtons::OkCancel))
        return;
    const QString path = m_context.dialogs.chooseFile({QStringLiteral("Choose an address file to merge with current address book "),
                                                       kAddressFilter, m_document.bookFolder(), {}, QStringLiteral("ADD"), false});
    if (path.isEmpty() || !m_document.merge(path))
        return;
    refillAndSelectFirst();
}

void TNoDBFform::refreshReopenMenu()
{
    // Item i shows recent book i; the submenu is used only when it has one.
    const QStringList &paths = m_document.recent().paths();
    for (std::size_t i = 0; i < m_reopenItems.size(); ++i) {
        m_reopenItems[i]->setVisible(qsizetype(i) < paths.size());
        const QString path = paths.value(qsizetype(i));
        // A single & in a menu text marks the shortcut letter, so it is doubled: "A&B.ADD" is set
        // as "A&&B.ADD" and appears as "A&B.ADD". The item's data keeps the path unchanged, for
        // opening the file.
        m_reopenItems[i]->setText(QString(path).replace(u'&', QStringLiteral("&&")));
        m_reopenItems[i]->setData(path);
    }
    m_reopen->setEnabled(!paths.isEmpty());
}

// Ticks the item whose key matches and unticks the rest; a key outside the three leaves none
// ticked.
void TNoDBFform::checkSortItem(int key)
{
    for (std::size_t i = 0; i < kSortItemKeys.size(); ++i)
        m_sortItems[i]->setChecked(key == kSortItemKeys[i]);
}

void TNoDBFform::setSortKey(int key)
{
    // The key is taken before sorting, because the row number will mean another entry afterwards.
    // Finding the row by key rather than by text also keeps apart two entries with the same first
    // line.
    const QString selectedKey = m_order->keyOfRow(selectedRow());
    m_document.setSortKey(key);
    refill();
    checkSortItem(key);
    const int row = selectedKey.isEmpty() ? -1 : m_order->rowOfKey(selectedKey.toInt());
    selectRow(row);
    if (row >= 0)
        m_search->setText(rowText(row));
}

void TNoDBFform::ChangeCaptionsClick()
{
    // The form writes straight into m_captions. Its result is not looked at, so the book is saved
    // however the form was closed.
    TMiscCaptionsForm form(m_captions, this);
    form.exec();
    saveBook();
    refreshCaptions();
}

void TNoDBFform::EditPrefixList()
{
    // A saved list comes back through the owner's signal, here and in the
    // main window.
    TEditNotesForm editor(EditedList::Prefixes, ContentLists::shared(m_context), m_context.dialogs, m_context.help,
                          this);
    editor.exec();
}

void TNoDBFform::PrintCurrentListClick()
{
    const qsizetype n = m_list.count();
    const QString envelopes = n <= 1 ? QStringLiteral(" envelope.") : QStringLiteral(" envelopes.");
    if (!isAgreement(m_context.dialogs.show(
            {QStringLiteral("Print all"),
             QStringLiteral("Print all %1 addresses from %2?\n\nLoad %1").arg(n).arg(QFileInfo(m_list.fileName).fileName()) +
                 envelopes,
             DialogIcon::Question, DialogButtons::YesCancel})))
        return;
    emit printAddresses(currentListAddresses());
}

QList<QStringList> TNoDBFform::currentListAddresses() const
{
    QList<QStringList> addresses;
    addresses.reserve(m_list.count());
    // Walks m_list itself, not the rows on display, so the selection has no effect on what is
    // printed.
    for (qsizetype i = 0; i < m_list.count(); ++i)
        addresses.append(m_list.record(i).addressText());
    return addresses;
}

// A click on the window's background puts the prefix list away unused.
void TNoDBFform::mousePressEvent(QMouseEvent *event)
{
    m_prefixList->hide();
    QMainWindow::mousePressEvent(event);
}

// Returning true swallows the event; returning false lets the watched widget handle it as usual.
bool TNoDBFform::eventFilter(QObject *watched, QEvent *event)
{
    // A click in the search field selects its text, so typing replaces it
    // (a drag still selects what it covers).
    if (watched == m_search && event->type() == QEvent::MouseButtonRelease && !m_search->hasSelectedText()) {
        m_search->selectAll();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter on a focused button presses it, as Space does.
    if (auto *button = qobject_cast<QPushButton *>(watched); button && enter) {
        button->click();
        return true;
    }
    // Down moves from the search field into the list, so the user can go on by arrow keys after
    // typing.
    if (watched == m_search && key->key() == Qt::Key_Down) {
        m_listView->setFocus();
        return true;
    }
    if (watched == m_listView) {
        if (enter) {
            // Enter in the list shows the current entry and moves to the Use button, where a
            // second Enter presses it through the button case above.
            showEntry(m_order->keyOfRow(m_listView->currentIndex().row()));
            m_useAddress->setFocus();
            return true;
        }
        // Under the last-word order the list's own first-letter search is off.
        const bool navigation = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
            key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown || key->key() == Qt::Key_Home ||
            key->key() == Qt::Key_End || key->key() == Qt::Key_Tab;
        // Under that order a typed "B" is dropped here, while Down or Home still reaches the list.
        if (m_list.sortKey() == SortByLastWord && !navigation)
            return true;
        return false;
    }
    // An entry has five address lines. With four in the box Enter passes and starts the fifth;
    // with five it is swallowed.
    if (watched == m_addressText && enter)
        return m_addressText->document()->blockCount() >= 5;
    return QMainWindow::eventFilter(watched, event);
}

void TNoDBFform::SearchForBooksClick()
{
    TFileSearcherForm form(m_context, m_document, this);
    // Connected before exec(), so a book opened in the search is listed here while that window is
    // still up.
    connect(&form, &TFileSearcherForm::bookOpened, this, [this] {
        refillAndSelectFirst();
        refreshCaptions();
    });
    form.exec();
}

void TNoDBFform::BackupClick()
{
    // The backup window is given a file name, not the entries, so the book must be written first
    // or its file would lag behind the list.
    saveBook();
    TBackupCurrentTableForm form(m_context, m_list.fileName, this);
    form.exec();
}

} // namespace envelopia
