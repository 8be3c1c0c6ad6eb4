#pragma once
// TNoDBFform: the address book window. It owns the program-wide address
// list for the life of the program and is only shown and hidden.
#include "addressbook/AddressBookDocument.h"
#include "addressbook/AddressBookFile.h"
#include "platform/ui/EightBitInput.h"
#include "addressbook/SortList.h"

#include <QMainWindow>
#include <array>

class QAction;
class QMenu;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTextEdit;

namespace envelopia {

struct AppContext;
class AddressListModel;
class AddressListOrder;
class PrefixPopup;

class TNoDBFform : public QMainWindow {
    Q_OBJECT
public:
    // Every entry's address lines, in the list's order.
    QList<QStringList> currentListAddresses() const;

    // What the main window does when it is first shown.
    enum StartChoice { SearchForBooks = 0, StartNewBook = 1, Nothing = 2 };

    // `commandLineBook`: an ".ADD" file named on the command line.
    explicit TNoDBFform(AppContext &context, const QString &commandLineBook = {}, QWidget *parent = nullptr);
    ~TNoDBFform() override;

    TSortList &list() { return m_list; }
    const AddressCaptions &captions() const { return m_captions; }
    StartChoice startChoice() const { return m_startChoice; }
    void resetStartChoice() { m_startChoice = Nothing; }
    QString currentBook() const { return m_list.fileName; }
    PrefixPopup *prefixPopup() const { return m_prefixList; }

    // Commands, named as the window's controls and menu items.
    // Shows the entry; when the boxes hold changes to another entry, first
    // asks whether to save them (Yes), drop them (No) or stay (Cancel).
    void showEntry(const QString &key);
    // Before the window goes (Exit, Close, Escape, the title bar's close):
    // changes typed into the boxes are saved (Yes), dropped (No), or the
    // window stays (Cancel, false).
    bool mayLeave();
    // Whether the shown entry's boxes hold typed, unsaved changes (a sync
    // that would read the book anew waits for them).
    bool hasTypedChanges() const;
    void refillAndSelectFirst();
    void selectRow(int row);
    int selectedRow() const;
    // The entry key of the selected row; empty without a selection.
    QString selectedKey() const;
    void SaveChangesClick();
    void NewAddressClick();
    void DeleteClick();
    void SearchClick();
    void UseThisAddressClick();
    void SelectAddressBook();
    void CreateNewAddressBook();
    void SaveAddressBookAs();
    void MergeWithAnotherBook();
    void setSortKey(int key);
    // The sort keys of the Sort menu's three items, in order.
    static constexpr std::array<int, 3> kSortItemKeys = {SortByLine1, SortByLine2, SortByLastWord};
    void ChangeCaptionsClick();
    void EditPrefixList();
    void PrintCurrentListClick();
    // The disk search; a book opened there becomes the current one.
    void SearchForBooksClick();
    // Saves the book, then the backup window.
    void BackupClick();
    // Makes `path` the current book and reads it.
    void openBook(const QString &path);
    // Writes the book into the data folder and makes that copy current.
    void copyToDataFolder();
    // True while the current book's file could not be read as a book: it is
    // then never overwritten by a save.
    bool bookRejected() const { return m_document.rejected(); }
    AddressBookDocument &document() { return m_document; }
    // Adds an address through the new-address window pre-filled with lines.
    void addAddressFromLines(const QStringList &lines);

    EightBitTextEdit *addressText() const { return m_addressText; }
    QLineEdit *searchField() const { return m_search; }
    QLineEdit *optionalField(int i) const { return m_fields[std::size_t(i)]; }
    QListView *listView() const { return m_listView; }
    QString rowText(int row) const;
    int rowCount() const;

signals:
    // "Use This Address": the address text for the envelope.
    void useAddress(const QString &text);
    // The book's name changed.
    void bookChanged(const QString &path);
    // "Print Current List on Envelopes": one address per envelope.
    void printAddresses(const QList<QStringList> &addresses);
    // The current list's envelopes shown before they print.
    void previewAddresses(const QList<QStringList> &addresses);
    // "Print Edited List on Envelopes" and "Print All address data to List":
    // the list printing of the address exchange answers them.
    void printEditedListRequested();
    void previewEditedListRequested();
    void printListingRequested();
    // "Import Data" and "Export Data": their windows belong with the address
    // exchange.
    void importRequested();
    void exportRequested();
    // "Open Address Book on a Server..." and "Sync with Server": the books
    // kept on a contacts server belong with the address exchange.
    void serverBookRequested();
    void syncRequested();
    // "Address Book & Configuration File Locations": the main window shows them.
    void locationsRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildWindow();
    void buildMenus();
    // The boxes show the stored entry `key`.
    void fillBoxes(const QString &key);
    void activate();
    void refreshCaption();
    void refreshCaptions();
    void refill();
    void loadPrefixes();
    void saveBook();
    void readBook();
    void typeAhead(const QString &text);
    void hideAndRun(const std::function<void()> &modal);
    void checkSortItem(int key);
    void refreshReopenMenu();
    // The boxes' text as entry `index` (none for -1), then the book sorted,
    // saved and listed again.
    void storeBoxes(qsizetype index);
    // The boxes differ from the entry they show.
    bool boxesChanged(const AddressRecord &shown) const;
    // False when the user stays on the changed entry.
    bool settleChanges(const QString &nextKey);

    AppContext &m_context;
    AddressBookDocument m_document;
    TSortList &m_list;
    AddressCaptions &m_captions;
    StartChoice m_startChoice = Nothing;
    bool m_firstActivation = true;
    QStringList m_prefixes;
    // The entry the boxes show, so changes typed into them are never dropped
    // unasked when another row is chosen.
    QString m_shownKey;

    AddressListModel *m_model = nullptr;
    AddressListOrder *m_order = nullptr;
    QListView *m_listView = nullptr;
    QLineEdit *m_search = nullptr;
    EightBitTextEdit *m_addressText = nullptr;
    std::array<QLineEdit *, 5> m_fields{};
    std::array<QLabel *, 5> m_captionLabels{};
    PrefixPopup *m_prefixList = nullptr;
    QPushButton *m_useAddress = nullptr;
    std::array<QAction *, 3> m_sortItems{};
    QMenu *m_reopen = nullptr;
    std::array<QAction *, RecentBooks::Max> m_reopenItems{};
};

} // namespace envelopia
