// The address book window's controls: the tool bar, the list, the address
// text with its buttons, the optional fields and the menus.
#include "addressbook/ui/NoDBFform.h"

#include "addressbook/ui/AddressListModel.h"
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
#include "platform/ui/MenuBarCommand.h"
#include "platform/ui/PlacedWindow.h"
#include "platform/ui/ReadableColour.h"

#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace envelopia {

// Creates the tool bar, the central widgets and their connections, and keeps in members the
// widgets that showing and storing an entry use later. m_order has to exist before the call,
// because the list view takes it as its model here.
void TNoDBFform::buildWindow()
{
    auto *toolbar = addToolBar(QStringLiteral("Address Book"));
    toolbar->setMovable(false);
    // The command is taken by value and connected with the window as context object, so Qt drops
    // the connection when the window is destroyed. Captions and hints pass through fromLatin1, so
    // they must stay within Latin-1.
    auto tool = [&](const char *caption, const char *hint, auto command, bool enabled = true) {
        QAction *a = toolbar->addAction(QString::fromLatin1(caption));
        // The button shows the caption with its key underlined, and Alt+key
        // presses it (a tool button takes the key from this text only).
        a->setIconText(QString::fromLatin1(caption));
        a->setToolTip(QString::fromLatin1(hint));
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, command);
    };
    tool("&New Book", "Create New Address Book", [this] { CreateNewAddressBook(); });
    tool(" &Open ", "Select a Different Address book", [this] { SelectAddressBook(); });
    tool("New &Addr", "Add New Address to Book", [this] { NewAddressClick(); });
    tool("&Delete", "Delete Address from Book", [this] { DeleteClick(); });
    tool("&Search", "Search for text in Addresses", [this] { SearchClick(); });
    tool(" Print All ", "Print Address Book to Envelopes", [this] { PrintCurrentListClick(); });
    tool(" Select", "Select a Group of Addresses to Print", [this] { emit printEditedListRequested(); });
    // Rewrites the whole text box through one of the case rules, which is passed as a plain
    // function and applied to the text split at its line breaks. Only the box changes: the record
    // stays as it was until the entry is stored, and boxesChanged sees the difference as a typed
    // change. Because setPlainText replaces the document, the undo history is lost too.
    auto convert = [this](QString (*rule)(const QString &)) {
        m_addressText->setPlainText(convertLines(m_addressText->toPlainText().split(u'\n'), rule).join(u'\n'));
    };
    // convert is captured by value, here and in the next two commands: it is a local of
    // buildWindow, and a reference to it would dangle by the time the action is triggered.
    tool("Upp&er", "Convert Address to all capital letters", [convert] { convert(ToAllCaps); });
    tool("&Mixed", "Capitalize the first letter of each word", [convert] { convert(ToMixedCase); });
    tool("Lo&wer", "Convert address to lower case letters", [convert] { convert(ToLowerCase); });
    tool("&Close", "Exit this screen", [this] { close(); });

    auto *central = new QWidget;
    setCentralWidget(central);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("edSearch"));
    m_search->installEventFilter(this);
    // textEdited reports only the user's own typing. With textChanged, the setText in the list's
    // click handler below would start the type-ahead as well.
    connect(m_search, &QLineEdit::textEdited, this, &TNoDBFform::typeAhead);
    m_listView = new QListView;
    m_listView->setObjectName(QStringLiteral("lbAddress"));
    m_listView->setModel(m_order);
    m_listView->setUniformItemSizes(true);
    m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listView->installEventFilter(this);
    // Listens to clicks rather than to changes of the current row, so the setCurrentIndex calls in
    // settleChanges do not come back here and ask about the changes a second time. The row is
    // turned into a key first, because showEntry finds entries by key and not by their place on
    // screen.
    connect(m_listView, &QListView::clicked, this, [this](const QModelIndex &index) {
        m_search->setText(index.data().toString());
        showEntry(m_order->keyOfRow(index.row()));
    });
    m_useAddress = new QPushButton(QStringLiteral("&Use This Address"));
    m_useAddress->setObjectName(QStringLiteral("UseAddressCMD"));
    m_useAddress->setStyleSheet(QStringLiteral("QPushButton { color: %1; } QPushButton:focus { color: %2; }")
                                      .arg(readableColourName(QStringLiteral("navy")), readableColourName(QStringLiteral("red"))));
    connect(m_useAddress, &QPushButton::clicked, this, &TNoDBFform::UseThisAddressClick);

    m_addressText = new EightBitTextEdit;
    m_addressText->setObjectName(QStringLiteral("AddressMemo"));
    m_addressText->acceptAnyScript();
    m_addressText->setAcceptRichText(false);
    // Without wrapping, one line on screen is one line of the address, however narrow the window
    // is.
    m_addressText->setLineWrapMode(QTextEdit::NoWrap);
    m_addressText->setStyleSheet(QStringLiteral("QTextEdit { font-weight: bold; }"));
    m_addressText->installEventFilter(this);
    m_prefixList = new PrefixPopup(m_addressText, PrefixPopup::Click::OnlySelects, m_addressText);

    // The button gets no parent here. It becomes a child of the central widget once the layout
    // holding it is joined to that widget's layout.
    auto button = [this](const char *caption, auto command) {
        auto *b = new QPushButton(QString::fromLatin1(caption));
        connect(b, &QPushButton::clicked, this, command);
        return b;
    };
    auto *textButtons = new QHBoxLayout;
    textButtons->addWidget(button(" Add Prefix ", [this] { m_prefixList->showAt(QRect(4, 4, 130, 120)); }));
    // Paste replaces the address instead of inserting at the cursor, hence the clear() before the
    // clipboard text goes in.
    textButtons->addWidget(button(" Paste ", [this] {
        m_addressText->clear();
        m_addressText->insertUserText(QApplication::clipboard()->text());
    }));
    textButtons->addWidget(button(" Copy ", [this] {
        m_addressText->selectAll();
        QApplication::clipboard()->setText(m_addressText->toPlainText());
    }));
    textButtons->addWidget(button(" Clear ", [this] { m_addressText->clear(); }));

    auto *optional = new QFormLayout;
    // The position in this loop ties a box to its stored field: fillBoxes puts fields[5 + i] into
    // box i, so the third box (i = 2, "Email: ") shows fields[7]. Changing the order here would
    // put stored data under the wrong captions.
    for (int i = 0; i < 5; ++i) {
        auto *field = new QLineEdit;
        keepSlotText(field, AddressRecord::FieldCapacity);
        connect(field, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
        static const char *const kDesign[5] = {"Phone: ", "Fax: ", "Email: ", "Other Phone: ", "Comments: "};
        m_captionLabels[std::size_t(i)] = new QLabel(QString::fromLatin1(kDesign[i]));
        m_fields[std::size_t(i)] = field;
        optional->addRow(m_captionLabels[std::size_t(i)], field);
    }

    auto *left = new QVBoxLayout;
    left->addWidget(m_search);
    left->addWidget(m_listView, 1);
    left->addWidget(m_useAddress);
    auto *right = new QVBoxLayout;
    right->addWidget(m_addressText, 1);
    right->addLayout(textButtons);
    right->addWidget(button(" Sa&ve Changes to this Address ", [this] { SaveChangesClick(); }));
    right->addWidget(new QLabel(QStringLiteral("Optional additional Information")));
    right->addLayout(optional);
    auto *layout = new QHBoxLayout(central);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
    // Must run after the columns have been added to the central layout. Until then the buttons
    // have no parent, and findChildren would miss them. The tool bar lies outside the central
    // widget, so its buttons are not included.
    for (QPushButton *b : central->findChildren<QPushButton *>())
        b->installEventFilter(this);
    resizeForFont(*this, {720, 480});
}

// Builds the menus and the window-wide keys. Commands the window can carry out call its methods,
// often the same ones as the tool bar; the others are emitted as signals for the window's owner to
// handle.
void TNoDBFform::buildMenus()
{
    // Hands the action back so that a caller can add a shortcut or, as the sort menu does, make it
    // checkable.
    auto item = [this](QMenu *menu, const char *caption, auto command, bool enabled = true) {
        QAction *a = menu->addAction(QString::fromLatin1(caption));
        a->setEnabled(enabled);
        connect(a, &QAction::triggered, this, command);
        return a;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    item(file, "&Select Address Book", [this] { SelectAddressBook(); })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    item(file, "Save Address Book &As", [this] { SaveAddressBookAs(); });
    file->addSeparator();
    item(file, "&Create New Address Book", [this] { CreateNewAddressBook(); });
    m_reopen = file->addMenu(QStringLiteral("Reopen Address Books"));
    m_reopen->setObjectName(QStringLiteral("ReopenAddressBooks1"));
    // The reopen entries are created once, blank, and reused. Each reads its book from the
    // action's data at the moment it is triggered, so refreshed entries need no new connection.
    // Object names count from one: i = 0 gives "Reopen1".
    for (int i = 0; i < RecentBooks::Max; ++i) {
        QAction *a = m_reopen->addAction(QString());
        a->setObjectName(QStringLiteral("Reopen%1").arg(i + 1));
        connect(a, &QAction::triggered, this, [this, a] { openBook(a->data().toString()); });
        m_reopenItems[std::size_t(i)] = a;
    }
    // The signal covers later changes only, so one direct call is needed to set up the entries at
    // the start.
    connect(&m_document, &AddressBookDocument::recentChanged, this, &TNoDBFform::refreshReopenMenu);
    refreshReopenMenu();
    file->addSeparator();
    item(file, "Search for Address Books...", [this] { SearchForBooksClick(); });
    item(file, "&Back up Current Address Book", [this] { BackupClick(); });
    file->addSeparator();
    item(file, "&Import Data", [this] { emit importRequested(); });
    item(file, "&Export Data", [this] { emit exportRequested(); });
    item(file, "&Merge with another Address Book", [this] { MergeWithAnotherBook(); });
    file->addSeparator();
    item(file, "Open Address Book on a Ser&ver...", [this] { emit serverBookRequested(); });
    item(file, "S&ync with Server", [this] { emit syncRequested(); });
    file->addSeparator();
    item(file, "E&Xit", [this] { close(); });

    QMenu *sort = menuBar()->addMenu(QStringLiteral("Sor&t"));
    auto *group = new QActionGroup(this);
    const char *const orders[] = {"&1st Line", "&2nd Line", "&Last Word in 1st Line"};
    // orders and kSortItemKeys run in step, so a key added there needs a caption here, or the loop
    // reads past the end of orders. The action group is exclusive by default, which leaves at most
    // one order checked.
    for (std::size_t i = 0; i < kSortItemKeys.size(); ++i) {
        QAction *a = item(sort, orders[i], [this, key = kSortItemKeys[i]] { setSortKey(key); });
        a->setCheckable(true);
        group->addAction(a);
        m_sortItems[i] = a;
    }

    QMenu *configure = menuBar()->addMenu(QStringLiteral("Confi&gure"));
    item(configure, "&Change Optional Info Captions", [this] { ChangeCaptionsClick(); });
    item(configure, "Edit &Prefix List", [this] { EditPrefixList(); });

    QMenu *print = menuBar()->addMenu(QStringLiteral("&Print Lists"));
    item(print, "Print &Current List on Envelopes", [this] { PrintCurrentListClick(); });
    item(print, "Print &Edited List on Envelopes", [this] { emit printEditedListRequested(); });
    // The addresses are collected when the command is triggered, so the preview gets the list as
    // it stands then, not as it was when the menu was built.
    item(print, "Pre&view Current List on Envelopes...", [this] { emit previewAddresses(currentListAddresses()); });
    item(print, "Previe&w Edited List on Envelopes...", [this] { emit previewEditedListRequested(); });
    print->addSeparator();
    item(print, "Print &All address data to List", [this] { emit printListingRequested(); });

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    item(help, "Contents", [this] { m_context.help.showTopic(21); })->setShortcut(QKeySequence(Qt::Key_F1));
    // These keys belong to the window and not to a menu entry. Escape uses close() like the other
    // ways out, so closeEvent still asks about typed changes.
    addWindowKey(this, QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveChangesClick(); });
    addWindowKey(this, QKeySequence(Qt::CTRL | Qt::Key_F), [this] { SearchClick(); });
    addWindowKey(this, QKeySequence(Qt::Key_Escape), [this] { close(); });
    // The doubled ampersand shows as a single one; a lone "&" would mark a shortcut key.
    item(help, "Address Book && Configuration File Locations", [this] { emit locationsRequested(); });
}

} // namespace envelopia
