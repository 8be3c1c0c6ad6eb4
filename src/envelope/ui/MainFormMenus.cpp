// The main window's menus, pop-up menus and the commands behind them.
#include "envelope/ui/MainForm.h"

#include "addressbook/ui/NoDBFform.h"
#include "addressbook/ui/SelectReturnForm.h"
#include "common/FixedText.h"
#include "contentlists/ui/GetLogoForm.h"
#include "envelope/DataFileList.h"
#include "envelope/ui/DataLocForm.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include "contentlists/ListFiles.h"
#include "contentlists/ui/EditNotesForm.h"
#include "contentlists/ui/PrefixPopup.h"
#include "core/AppContext.h"
#include "core/SenderCountry.h"
#include "common/AddressText.h"
#include "envelope/ui/BarcodePreview.h"
#include "envelope/ui/BarcodeSettingsForm.h"
#include "envelope/ui/EnvelopeItemMover.h"
#include "envelope/ui/EnvelopeView.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/QtPrintCanvas.h"
#include "platform/ui/MenuBarCommand.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/HintSwitch.h"
#include "platform/ReportErrors.h"
#include "printsetup/FeedSettings.h"
#include "printsetup/PrinterSettingsFile.h"
#include "envelope/EnvelopePrintCommand.h"
#include "printsetup/DefaultPrinter.h"
#include "printsetup/StorePrn.h"
#include "printsetup/PrinterService.h"
#include "printsetup/ui/CorrectionForm.h"
#include "printsetup/ui/DefPrinterForm.h"
#include "printsetup/ui/PaperSourceForm.h"
#include "printsetup/ui/PrtAreaForm.h"
#include "printsetup/ui/EnvFeedForm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QSysInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace envelopia {

// Builds the menu bar and the pop-up menus and carries out the commands they offer. The build
// functions create their items through addCommand, which gives each an object name, by which
// action() finds it, and connects it unless the command is empty. Tickable settings go through
// addFlagItem into m_flagActions; a click runs setFlag, which changes the settings, writes the
// flag to file and calls syncFlagActions to renew the ticks. Changes to the current envelope's
// record are passed to saveSlotChange as functions. The menus must exist before syncFlagActions
// runs, because it uses both size items without a null test.
QAction *TMainForm::addCommand(QMenu *menu, const QString &caption, const QString &name,
                               const std::function<void()> &command, bool enabled)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(name);
    item->setEnabled(enabled);
    if (command)
        connect(item, &QAction::triggered, this, command);
    return item;
}

// EnvelopeItem::None is no item to move: here it stands for resizing the logo, so both kinds of
// entry can be made by one function. The item is captured by value and stays valid long after the
// menu has been built.
QAction *TMainForm::addMoveItem(QMenu *menu, const char *caption, const char *name, EnvelopeItem item)
{
    return addCommand(menu, QString::fromLatin1(caption), QString::fromLatin1(name), [this, item] {
        if (item == EnvelopeItem::None)
            m_mover->startResizeLogo();
        else
            m_mover->startMove(item);
    });
}

// The empty command keeps addCommand from connecting anything, as the handler needs the tick's new
// state, which a command without parameters does not receive. A new outline item must be added to
// m_outlineActions, or its tick would stay behind when its twin is clicked.
QAction *TMainForm::addOutlineItem(QMenu *menu, const QString &name)
{
    QAction *item = addCommand(menu, QStringLiteral("&Outline Text Areas"), name, {});
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [this](bool on) {
        // setChecked on the other items emits toggled but not triggered, so passing the tick on
        // does not run this handler again.
        m_view->setOutlined(on);
        // Both items show the same tick.
        for (QAction *other : std::as_const(m_outlineActions))
            other->setChecked(on);
    });
    m_outlineActions.append(item);
    return item;
}

// The move in progress is ended first, so that it cannot go on from positions that are about to be
// replaced. The logo shift is part of the default state; setting it last also lays out the view
// again through setFlag.
void TMainForm::restoreDefaultPositions()
{
    m_mover->finishWithoutStoring();
    saveSlotChange([](TEnvelopeSettings &r) { DefaultPositions(r); });
    setFlag(ConfigFlag::ShiftReturnAddressForLogo, true);
}

// Several items may stand for one flag, so m_flagActions keeps a list for each flag.
// ShiftReturnAddressForLogo, for example, has ShiftForLogo1 in the Preferences menu, ShiftForLogo2
// in the return address pop-up and ShiftForLogo3 in the logo pop-up; a click on one reaches the
// others through setFlag and syncFlagActions.
QAction *TMainForm::addFlagItem(QMenu *menu, const QString &caption, const QString &name, ConfigFlag flag)
{
    QAction *item = addCommand(menu, caption, name, {});
    item->setCheckable(true);
    connect(item, &QAction::triggered, this, [this, flag](bool on) { setFlag(flag, on); });
    m_flagActions[flag].append(item);
    return item;
}

void TMainForm::printerSetup()
{
    // Only a PrinterPrintCanvas has a printer that can be set up. With another kind of canvas the
    // cast gives null and the command does nothing.
    if (auto *printer = dynamic_cast<PrinterPrintCanvas *>(m_canvas)) {
        QPageSetupDialog dialog(&printer->printer(), this);
        dialog.exec();
    }
}

// The search goes through the window's children at every depth and gives null when no action has
// that name. Object names must therefore differ: commands offered in more than one menu carry a
// closing 1, 2 or 3.
QAction *TMainForm::action(const QString &objectName) const
{
    return findChild<QAction *>(objectName);
}

// The calls follow the order of the menus on the bar. buildLayoutsMenu does more than its name
// says, as it also puts the commands for fonts, return address and logo on the bar.
void TMainForm::buildMenus()
{
    // The label windows are reached through signals: they come later in the
    // folder order (the program's start connects them).
    buildFileMenu();
    buildConfigureMenu();
    buildFeedMenu();
    buildMoveMenu();
    buildLayoutsMenu();
    buildHelpMenu();
}

void TMainForm::buildFileMenu()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    addCommand(file, QStringLiteral("Select &Address Book"), QStringLiteral("SelectAddressBook1"),
               [this] { m_book->SelectAddressBook(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    addCommand(file, QStringLiteral("&Backup Current Address Book"), QStringLiteral("BackupCurrentAddressBook1"),
               [this] { m_book->BackupClick(); });
    file->addSeparator();
    QMenu *preferences = file->addMenu(QStringLiteral("&Preferences"));
    addFlagItem(preferences, QStringLiteral("&Use Human Readable Barcode"), QStringLiteral("UseHumanReadableBarcode1"),
                ConfigFlag::HumanReadableBarcode);
    addFlagItem(preferences, QStringLiteral("Use &Delivery Point Barcode"), QStringLiteral("UseDeliveryPointInBarcode1"),
                ConfigFlag::UseDeliveryPointInBarcode);
    // The barcode is refreshed only after the form was accepted; a cancelled form leaves the view
    // alone.
    addCommand(preferences, QStringLiteral("Bar C&ode..."), QStringLiteral("BarcodeSettings1"), [this] {
        BarcodeSettingsForm form(m_context, this);
        if (form.exec() == QDialog::Accepted)
            refreshBarcode();
    });
    addFlagItem(preferences, QStringLiteral("&Warn for Text Overflow"), QStringLiteral("WarnforTextOverflow1"),
                ConfigFlag::WarnForTextOverflow);
    addFlagItem(preferences, QStringLiteral("&Confirm Before Printing"), QStringLiteral("ConfirmEnvelopePrinting1"),
                ConfigFlag::ConfirmEnvelopePrint);
    addFlagItem(preferences, QStringLiteral("&Show Screen Hints"), QStringLiteral("ShowScreenHints1"),
                ConfigFlag::ShowHints);
    addFlagItem(preferences, QStringLiteral("Show &Info After Selecting Logo"),
                QStringLiteral("ShowInfoafterselectingLogo1"), ConfigFlag::ShowLogoInfo);
    addFlagItem(preferences, QStringLiteral("S&hift Return Address to Right of Logo"), QStringLiteral("ShiftForLogo1"),
                ConfigFlag::ShiftReturnAddressForLogo);
    addCommand(preferences, QStringLiteral("Your Count&ry..."), QStringLiteral("SenderCountry1"),
               [this] { askSenderCountry(m_context); });
    addCommand(file, QStringLiteral("Print Se&tup"), QStringLiteral("PrintSetup1"), [this] { printerSetup(); });
    addCommand(file, QStringLiteral("Printer Paper &Source"), QStringLiteral("PrinterPaperSource1"), [this] {
        // The driver is asked at each click, not when the menu is built, since another printer may
        // have been chosen in between. Without paper sources the form would have nothing to offer,
        // so a message takes its place. The item is disabled when m_printers is null, which is why
        // the command may use the pointer without testing it.
        if (m_printers->paperSources().isEmpty()) {
            m_context.dialogs.show({QString(), QStringLiteral("Unable to get paper source information from printer driver"),
                                    DialogIcon::Information, DialogButtons::Ok, DialogStyle::Plain});
            return;
        }
        TPaperSourceForm form(*m_printers, m_context, this);
        form.exec();
    }, m_printers != nullptr);
    addCommand(file, QStringLiteral("&Envelopia Default Printer"), QStringLiteral("EnvelopiaDefaultPrinter1"),
               [this] { chooseDefaultPrinter(); }, m_printers != nullptr);
    // The report form is given printerSetup as a callback, so it can open the printer's setup
    // without knowing this window. Like the two items above, it relies on being disabled when
    // m_printers is null.
    addCommand(file, QStringLiteral("&Unprintable Margin Report"), QStringLiteral("UnprintableMarginReport1"), [this] {
        TPrtAreaForm form(*m_printers, m_context.settings.flag(ConfigFlag::MetricMode), m_context.help,
                          [this] { printerSetup(); }, this);
        form.exec();
    }, m_printers != nullptr);
    // The card-file program is not part of this platform: its items stay hidden.
    QAction *cardSeparator = file->addSeparator();
    QAction *runCardFile = addCommand(file, QStringLiteral("Run &Card File"), QStringLiteral("StartCardFile1"), {});
    QAction *chooseCardFile =
        addCommand(file, QStringLiteral("Select &Default Card File"), QStringLiteral("SelectDefaultCardFile1"), {});
    for (QAction *hidden : {cardSeparator, runCardFile, chooseCardFile})
        hidden->setVisible(false);
    file->addSeparator();
    addCommand(file, QStringLiteral("E&Xit"), QStringLiteral("Exit1"), [this] { close(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Printing has no item in this menu, so its key is bound to the window itself.
    addWindowKey(this, QKeySequence(Qt::CTRL | Qt::Key_P), [this] { PrintCMDClick(); });
}

void TMainForm::buildConfigureMenu()
{
    QMenu *configure = menuBar()->addMenu(QStringLiteral("Confi&gure"));
    // The caption is left empty because it depends on a setting; syncFlagActions fills it in for
    // every item in m_centreActions.
    m_centreActions << addCommand(configure, QString(), QStringLiteral("CenterJustifyAddress1"), [this] { toggleCentred(); });
    addCommand(configure, QStringLiteral("Set Address to All &Caps"), QStringLiteral("SetAddresstoAllCaps1"),
               [this] { convertAddress(ToAllCaps); });
    addCommand(configure, QStringLiteral("Set Address to L&owercase"), QStringLiteral("SetAddresstoLowercase1"),
               [this] { convertAddress(ToLowerCase); });
    addCommand(configure, QStringLiteral("Set Address to &Mixed Case"), QStringLiteral("SetAddresstoMixedCase1"),
               [this] { convertAddress(ToMixedCase); });
    configure->addSeparator();
    addCommand(configure, QStringLiteral("&Note List"), QStringLiteral("NoteList1"),
               [this] { editList(EditedList::Notes); });
    addCommand(configure, QStringLiteral("&Prefix List"), QStringLiteral("PrefixList1"),
               [this] { editList(EditedList::Prefixes); });
    configure->addSeparator();
    m_usaSizes = addCommand(configure, QStringLiteral("Use &USA Sizes"), QStringLiteral("USASizes1"),
                            [this] { setMetricMode(false); });
    m_metricSizes = addCommand(configure, QStringLiteral("Use Me&tric Sizes"), QStringLiteral("MetricSizes1"),
                               [this] { setMetricMode(true); });
    // These two are not joined in an action group. Clicking the size that is already ticked would
    // clear its tick, but setMetricMode still runs and syncFlagActions sets both ticks from the
    // flag, so exactly one remains.
    m_usaSizes->setCheckable(true);
    m_metricSizes->setCheckable(true);
    QMenu *envelopes = configure->addMenu(QStringLiteral("&Envelopes"));
    addCommand(envelopes, QStringLiteral("Adjust Envelope &Text"), QStringLiteral("AdjustEnvelopeText1"),
               [this] { AdjustEnvelopeTextClick(); });
    addCommand(envelopes, QStringLiteral("&Configure New Envelope"), QStringLiteral("ConfigureNewEnvelope1"),
               [this] { ConfigureNewEnvelopeClick(); });
    addCommand(envelopes, QStringLiteral("Change Envelope &Name"), QStringLiteral("ChangeEnvelopeName1"),
               [this] { ChangeEnvelopeNameClick(); });
    QMenu *labels = configure->addMenu(QStringLiteral("&Labels"));
    addCommand(labels, QStringLiteral("&Adjust Label Text"), QStringLiteral("AdjustLabelText1"),
               [this] { emit adjustLabelTextRequested(); });
    addCommand(labels, QStringLiteral("&Configure new label Sheet"), QStringLiteral("ConfigurenewlabelSheet1"),
               [this] { emit configureLabelSheetRequested(); });
}

void TMainForm::buildFeedMenu()
{
    QMenu *feed = menuBar()->addMenu(QStringLiteral("Envelope Fee&d"));
    addCommand(feed, QStringLiteral("Envelope Feed &Methods..."), QStringLiteral("EnvelopeFeedMethods1"),
               [this] { openFeedMethods(); });
    addCommand(feed, QStringLiteral("Envelope Feed &Adjust..."), QStringLiteral("EnvelopeFeedAdjust1"),
               [this] { openFeedAdjustments(); });
}

void TMainForm::buildMoveMenu()
{
    QMenu *move = menuBar()->addMenu(QStringLiteral("&Move"));
    addMoveItem(move, "Move &Address", "MoveAddress1", EnvelopeItem::Address);
    addMoveItem(move, "Move Re&turn Address", "MoveReturnAddress1", EnvelopeItem::ReturnAddress);
    addMoveItem(move, "Move &Note", "MoveNote1", EnvelopeItem::Note);
    addMoveItem(move, "Move &Logo", "MoveLogo1", EnvelopeItem::Logo);
    addMoveItem(move, "Move &Barcode", "MoveBarcode1", EnvelopeItem::Barcode);
    // None makes this the resize command; see addMoveItem.
    addMoveItem(move, "&Resize Logo", "ResizeLogo1", EnvelopeItem::None);
    addCommand(move, QStringLiteral("Restore &Default Positions"), QStringLiteral("RestoreDefaultPositions1"),
               [this] { restoreDefaultPositions(); });
    addOutlineItem(move, QStringLiteral("OutlineTextAreas1"));
}

void TMainForm::buildLayoutsMenu()
{
    QMenu *layouts = menuBar()->addMenu(QStringLiteral("&Layouts"));
    addCommand(layouts, QStringLiteral("&Save Current Layout"), QStringLiteral("SaveCurrentLayout1"),
               [this] { SaveCurrentLayoutClick(); });
    addCommand(layouts, QStringLiteral("&Load Layout for Current Envelope"), QStringLiteral("LoadLayout1"),
               [this] { LoadLayoutClick(); });
    QAction *fonts = addMenuBarCommand(menuBar(), QStringLiteral("Fon&ts"), QStringLiteral("&Fonts..."),
                                       QStringLiteral("Fonts1"));
    connect(fonts, &QAction::triggered, this, [this] {
        // The fonts window is opened by whoever receives the signal, so a move in progress has to
        // be ended here, before the signal goes out.
        m_mover->finishWithoutStoring();
        emit fontsRequested();
    });
    QAction *returnAddress = addMenuBarCommand(menuBar(), QStringLiteral("&Return Addr"),
                                               QStringLiteral("&Choose Return Address..."), QStringLiteral("ReturnAddr1"));
    connect(returnAddress, &QAction::triggered, this, [this] { chooseReturnAddress(); });
    QAction *logo = addMenuBarCommand(menuBar(), QStringLiteral("L&ogo"), QStringLiteral("&Choose Logo..."),
                                      QStringLiteral("Logo1"));
    connect(logo, &QAction::triggered, this, [this] { chooseLogo(); });
}

void TMainForm::buildHelpMenu()
{
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    addCommand(help, QStringLiteral("&Contents"), QStringLiteral("Contents1"), [this] { m_context.help.showContents(); })
        ->setShortcut(QKeySequence(Qt::Key_F1));
    QMenu *where = help->addMenu(QStringLiteral("Where are my Files?"));
    addCommand(where, QStringLiteral("Address Book Location"), QStringLiteral("AddressBookLocation1"),
               [this] { showAddressBookLocation(); });
    addCommand(where, QStringLiteral("Configuration File Location"), QStringLiteral("ConfigurationFileLocation1"),
               [this] { showDataLocations(); });
    addCommand(help, QStringLiteral("Contact &Us"), QStringLiteral("ContactUs1"), [this] {
        m_context.dialogs.inform(QStringLiteral("Contact Us"),
                                 QStringLiteral("Questions, ideas and problems reach us by e-mail at ") +
                                     QString::fromLatin1(kSupportAddress) + u'.');
    });
    addCommand(help, QStringLiteral("&About"), QStringLiteral("About1"), [this] { showAbout(); });
}

// The pop-ups hang on widgets of m_view, so the view and its items must exist before this is
// called. Commands that are also on the menu bar call the same functions as there, and their items
// join the same lists, so ticks and captions agree in both places.
void TMainForm::buildPopupMenus()
{
    QMenu *address = contextMenuOf(m_view->addressMemo(), "mnuAddress");
    addCommand(address, QStringLiteral("&Select Another Address"), QStringLiteral("SelectAnotherAddress1"),
               [this] { AddressCMDClick(); });
    addCommand(address, QStringLiteral("Save to &Address Book"), QStringLiteral("SavetoAddressBook1"), [this] {
        const QString text = m_view->addressMemo()->toPlainText();
        // Splitting an empty string gives a list with one empty line, not an empty list. The test
        // makes sure that an empty field hands over no lines at all.
        m_book->addAddressFromLines(text.isEmpty() ? QStringList() : text.split(u'\n'));
    });
    addCommand(address, QStringLiteral("Add &Prefix"), QStringLiteral("AddPrefix1"), [this] { togglePrefixList(); });
    // The pointer to member tells chooseItemFont which of the record's fonts to change, so one
    // function serves address, return address and note.
    addCommand(address, QStringLiteral("Address &Font"), QStringLiteral("AddressFont1"),
               [this] { chooseItemFont(&TEnvelopeSettings::AddressFont); });
    m_centreActions << addCommand(address, QString(), QStringLiteral("CenterJustifyAddress2"), [this] { toggleCentred(); });
    addMoveItem(address, "&Move Address", "MoveAddress2", EnvelopeItem::Address);

    QMenu *ret = contextMenuOf(m_view->returnMemo(), "mnuReturn");
    addCommand(ret, QStringLiteral("&Select Another Return Address"), QStringLiteral("SelectAnotherReturnAddress1"),
               [this] { chooseReturnAddress(); });
    addCommand(ret, QStringLiteral("&Return Address Font"), QStringLiteral("ReturnAddressFont1"),
               [this] { chooseItemFont(&TEnvelopeSettings::ReturnFont); });
    addFlagItem(ret, QStringLiteral("S&hift Return Address to Right of Logo"), QStringLiteral("ShiftForLogo2"),
                ConfigFlag::ShiftReturnAddressForLogo);
    addMoveItem(ret, "&Move Return Address", "MoveReturnAddress2", EnvelopeItem::ReturnAddress);

    QMenu *logo = contextMenuOf(m_view->logoPanel(), "mnuLogo");
    addCommand(logo, QStringLiteral("Select &New Logo"), QStringLiteral("SelectNewLogo1"), [this] { chooseLogo(); });
    addMoveItem(logo, "&Resize Logo", "ResizeLogo2", EnvelopeItem::None);
    addFlagItem(logo, QStringLiteral("S&hift Return Address to Right of Logo"), QStringLiteral("ShiftForLogo3"),
                ConfigFlag::ShiftReturnAddressForLogo);
    addMoveItem(logo, "&Move Logo", "MoveLogo2", EnvelopeItem::Logo);

    QMenu *note = contextMenuOf(m_view->noteEdit(), "mnuNote");
    addCommand(note, QStringLiteral("&Edit Note List"), QStringLiteral("EditNoteList1"),
               [this] { editList(EditedList::Notes); });
    addCommand(note, QStringLiteral("&Note Font"), QStringLiteral("NoteFont1"),
               [this] { chooseItemFont(&TEnvelopeSettings::NoteFont); });
    addMoveItem(note, "&Move Note", "MoveNote2", EnvelopeItem::Note);

    QMenu *barcode = contextMenuOf(m_view->barcode(), "mnuBarcode");
    addMoveItem(barcode, "&Move Barcode", "MoveBarcode2", EnvelopeItem::Barcode);

    // The envelope's own pop-up: a right click on the envelope around the items.
    QMenu *envelope = contextMenuOf(m_view, "mnuEnvelope");
    addCommand(envelope, QStringLiteral("&Revert to Default Positioning"), QStringLiteral("RevertToDefault1"),
               [this] { restoreDefaultPositions(); });
    addOutlineItem(envelope, QStringLiteral("OutlineTextAreas2"));
}

// The settings decide and the items only show them, so this may be called at any time after the
// menus are built. Setting a tick here does not emit triggered, hence setFlag is not called again
// from its own update.
void TMainForm::syncFlagActions()
{
    for (auto it = m_flagActions.cbegin(); it != m_flagActions.cend(); ++it) {
        for (QAction *item : it.value())
            item->setChecked(m_context.settings.flag(it.key()));
    }
    const bool centred = m_context.settings.flag(ConfigFlag::CenterJustifyAddress);
    // The caption names what a click would do.
    for (QAction *item : m_centreActions)
        item->setText(centred ? QStringLiteral("Left &Justify Address") : QStringLiteral("Center &Justify Address"));
    const bool metric = m_context.settings.flag(ConfigFlag::MetricMode);
    m_usaSizes->setChecked(!metric);
    m_metricSizes->setChecked(metric);
    // The hint switch may be absent, for instance while the window is still being set up, so it is
    // tested before use.
    if (m_hints)
        m_hints->setHintsShown(m_context.settings.flag(ConfigFlag::ShowHints));
}

// The settings in memory change first, then the file is written. A failed write is reported, but
// the new value stays in force for the running program and the items show it. The view is touched
// last, so that it works from the new settings.
void TMainForm::setFlag(ConfigFlag flag, bool on)
{
    m_context.settings.setFlag(flag, on);
    reportFileErrors(m_context.dialogs, [&] { m_context.config.writeFlag(flag, on); });
    syncFlagActions();
    // Of the flags, only these two need an immediate change in the view here. Callers that set
    // MetricMode or CenterJustifyAddress update the view themselves.
    if (flag == ConfigFlag::HumanReadableBarcode)
        m_view->barcode()->setHumanReadable(on);
    if (flag == ConfigFlag::ShiftReturnAddressForLogo)
        layoutView();
}

// The flag comes first, as captions and file names are worked out from it elsewhere in this
// window. ApplyMode must then give m_envelopes the slots of that mode before the buttons and the
// view are refreshed, or they would show the sizes of the old one.
void TMainForm::setMetricMode(bool metric)
{
    setFlag(ConfigFlag::MetricMode, metric);
    m_envelopes.ApplyMode(metric);
    refreshSlotButtons();
    applyRecordToView();
}

// The new state is the opposite of the stored flag, not of an item's tick, because the centring
// items are not checkable. setFlag then swaps their captions through syncFlagActions.
void TMainForm::toggleCentred()
{
    const bool centred = !m_context.settings.flag(ConfigFlag::CenterJustifyAddress);
    m_view->setAddressCentred(centred);
    setFlag(ConfigFlag::CenterJustifyAddress, centred);
}

void TMainForm::togglePrefixList()
{
    if (m_titles->isVisible()) {
        m_titles->hide();
        return;
    }
    const QTextEdit *memo = m_view->addressMemo();
    // The list opens over the address field, 120 wide and at most 130 high, but no higher than the
    // room left below the field's top edge. In a view 400 high, a field at 200 has 200 left and
    // gets 130, while a field at 320 gets only 80.
    m_titles->showAt(QRect(memo->x(), memo->y(), 120, qMin(m_view->height() - memo->y(), 130)));
}

// The rule is a plain function, such as ToAllCaps or ToMixedCase, applied through convertLines to
// the text split at its line breaks. Setting the result as plain text replaces the whole content,
// which also clears the field's undo history.
void TMainForm::convertAddress(QString (*rule)(const QString &))
{
    QTextEdit *memo = m_view->addressMemo();
    memo->setPlainText(convertLines(memo->toPlainText().split(u'\n'), rule).join(u'\n'));
}

void TMainForm::chooseItemFont(TFontSpec TEnvelopeSettings::*font)
{
    // Without a current slot there is no record whose font could be offered or changed.
    if (m_envelopes.currentSlot() == 0)
        return;
    const std::optional<TFontSpec> chosen = m_context.dialogs.chooseFont(m_envelopes.current().*font);
    if (!chosen)
        return;
    saveSlotChange([&](TEnvelopeSettings &r) {
        // The chosen font is copied whole, then its name is fitted to the room the record has for
        // it, since a font name from the system may be longer than NameCapacity.
        r.*font = *chosen;
        (r.*font).Name = fittedToSlot((r.*font).Name, TFontSpec::NameCapacity, TextForm::MarkedSlot);
    });
}

void TMainForm::openFeedMethods()
{
    FeedSettings feed(m_context.settings, m_context.config, m_context.dialogs);
    TEnvFeedForm form(feed, m_context.dialogs, m_context.help, this);
    // Only with a settings store can the printer's own settings be kept for each slot, so the form
    // is offered that choice only when m_store is set.
    if (m_store) {
        QStringList captions;
        QList<QImage> pictures;
        // Both lists are filled in slot order, so entry 0 belongs to slot 1. They must stay
        // equally long, as a caption and its picture are matched by their place.
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            captions << slotCaption(slot, m_context.settings.flag(ConfigFlag::MetricMode), m_context.settings).trimmed();
            pictures << slotButtonPicture(slot);
        }
        // The callback receives the slot and returns false when the print dialog is cancelled, in
        // which case nothing is written. Otherwise it returns what reportFileErrors gives for the
        // write. It uses this window's members, which is fine because the form lives only until
        // this function ends.
        form.setPrinterSettingsChoice({captions, pictures, m_context.folders.dataFolder, [this](int slot) {
                                           // The printer's own dialog; its settings are kept for the slot.
                                           if (!m_context.dialogs.confirmPrint(*m_canvas))
                                               return false;
                                           return reportFileErrors(m_context.dialogs, [&] {
                                               m_store->store(m_context.folders.dataFile(printerSettingsFile(slot)));
                                           });
                                       }});
    }
    form.exec();
}

void TMainForm::openFeedAdjustments()
{
    // The form works on this local object, so it has to be declared first: locals are destroyed in
    // reverse order, and feed thus outlives the form.
    FeedSettings feed(m_context.settings, m_context.config, m_context.dialogs);
    TCorrectionForm form(feed, m_context.dialogs, m_context.help, this);
    form.exec();
}

void TMainForm::editList(EditedList list)
{
    // What is saved there comes back through showList, here and in every
    // other window that shows the list.
    TEditNotesForm editor(list, ContentLists::shared(m_context), m_context.dialogs, m_context.help, this);
    editor.exec();
}

void TMainForm::showList(EditedList list)
{
    const ContentLists &lists = ContentLists::shared(m_context);
    if (list == EditedList::Notes) {
        m_noteBox->clear();
        // A note list that cannot be read is shown as empty, whereas for prefixes the branch below
        // keeps the ones already shown. Clearing first prevents the old notes from standing twice
        // in the box.
        m_noteBox->addItems(lists.read(EditedList::Notes).value_or(QStringList()));
        fitNoteList();
        // A combo box selects its first entry when items are added to an empty one; -1 takes that
        // selection back, so no note is chosen just because the list was loaded.
        m_noteBox->setCurrentIndex(-1);
    } else if (const auto prefixes = lists.read(EditedList::Prefixes)) {
        m_titles->setPrefixes(*prefixes);
    }
}

void TMainForm::showLocations(const QString &heading, const QStringList &paths, bool searchShown)
{
    // An empty function tells the form that there is no search to offer. The address book's
    // location passes true for it, the configuration files pass false.
    std::function<void()> searchBooks;
    if (searchShown)
        searchBooks = [this] { m_book->SearchForBooksClick(); };
    TDataLocForm form(heading, paths, m_context.dialogs, *m_canvas,
                      [](const QString &folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); },
                      searchBooks, this);
    form.exec();
}

void TMainForm::showAddressBookLocation()
{
    const QString book = m_book->currentBook();
    // This holds both for a book that has no name yet and for one whose file is gone, as an empty
    // path does not exist either.
    if (!QFileInfo::exists(book)) {
        m_context.dialogs.inform(QStringLiteral("Address Book Not Saved"),
                                 QStringLiteral("Save the address book to give it a name"));
        return;
    }
    // Paths are shown as they are: on this file system a lower-cased path
    // would name another file.
    showLocations(QStringLiteral("Your Address Book file is kept in:"), {book}, true);
}

void TMainForm::showDataLocations()
{
    // The mode is passed along because it plays a part in which data files are looked for.
    const QStringList paths = existingDataFiles(m_context.folders, m_context.settings.flag(ConfigFlag::MetricMode));
    showLocations(QStringLiteral("Your configuration files are kept in:"), paths, false);
}

void TMainForm::chooseLogo()
{
    const int slot = m_envelopes.currentSlot();
    if (slot < 1)
        return;
    const QString caption = slotCaption(slot, m_context.settings.flag(ConfigFlag::MetricMode), m_context.settings);
    // The form starts from the logo file the slot already has.
    TGetLogoForm form(m_context, QStringLiteral("Select Logo for: ") + caption + QStringLiteral(" Envelope"),
                      logoFileOf(m_envelopes.slot(slot)), this);
    if (form.exec() != QDialog::Accepted)
        return;
    // The logo starts at the picture's thumbnail size: the panel's change of
    // size is added to the slot's logo size.
    const QSize panel = m_view->logoPanel()->size();
    // Both sizes are taken before the record is changed, so the difference is measured against the
    // panel as it is on screen. With a panel 100 by 50, a preview 150 by 80 and 100 pixels per
    // inch, the logo grows by 0.5 and 0.3 inches; a smaller preview gives a negative difference
    // and shrinks it.
    const QSize wanted = form.preview().size();
    // At least 1, so that a scale not yet set cannot lead to a division by zero. Being a double,
    // it also keeps the fractions of an inch, which a division of whole numbers would drop.
    const double pixelsPerInch = qMax(1, m_view->scale().pixelsPerInch);
    const QString file = form.logoFile();
    saveSlotChange([&](TEnvelopeSettings &r) {
        r.LogoFile = file.left(TEnvelopeSettings::LogoFileCapacity);
        r.LogoWidth = float(r.LogoWidth + (wanted.width() - panel.width()) / pixelsPerInch);
        r.LogoHeight = float(r.LogoHeight + (wanted.height() - panel.height()) / pixelsPerInch);
    });
    applyRecordToView();
}

void TMainForm::chooseReturnAddress()
{
    const int slot = m_envelopes.currentSlot();
    if (slot < 1)
        return;
    const QString caption = slotCaption(slot, m_context.settings.flag(ConfigFlag::MetricMode), m_context.settings);
    TSelectReturnForm form(m_returnList, QStringLiteral("Select Return Address for: ") + caption +
                                             QStringLiteral(" Envelope"),
                           m_context.dialogs, m_context.help, this);
    // The name in use is selected beforehand, so the window opens on the current choice.
    form.selectName(m_returnName);
    // Accepting without a name selected counts as no choice: the slot and m_returnName both keep
    // their old value.
    if (form.exec() == QDialog::Accepted && form.chosenName()) {
        const QString name = *form.chosenName();
        saveSlotChange([&name](TEnvelopeSettings &r) { r.ReturnName = fittedToSlot(name, TEnvelopeSettings::ReturnNameCapacity, TextForm::MarkedSlot); });
        // The record holds the name fitted to its capacity, while m_returnName keeps it in full as
        // the list has it.
        m_returnName = name;
    }
    // The list may have changed in the window even without a choice.
    showReturnLines();
}

void TMainForm::chooseDefaultPrinter()
{
    const QString stored = m_context.settings.defaultPrinter;
    const QString current = m_printers->currentPrinter();
    // An empty stored name means that no printer was chosen for the program and the system's
    // default applies, so the first wording names that one. Otherwise the question names the
    // stored printer. Either way the list opens only if the user agrees.
    const DialogRequest question =
        stored.isEmpty()
            ? DialogRequest{QStringLiteral("Default Printer"),
                            QStringLiteral("By default, Envelopia uses the system's default printer.\n\rThe system's "
                                           "default printer is:  ") + current +
                                QStringLiteral("\n\r\n\rYou can select a different printer to use in Envelopia "
                                               "regardless of the system's default printer.\n\r\n\rSelect a "
                                               "different printer to use?"),
                            DialogIcon::Question, DialogButtons::YesCancel}
            : DialogRequest{QStringLiteral("Current Printer"),
                            QStringLiteral("The currently selected Envelopia default printer is:\n\r") + stored +
                                QStringLiteral(".\n\r\n\rDo you want to select a different printer to use in "
                                               "Envelopia?"),
                            DialogIcon::Question, DialogButtons::YesCancel};
    if (!isAgreement(m_context.dialogs.show(question)))
        return;
    TDefPrinterForm form(m_printers->installedPrinters(), current, stored, m_context.help, this);
    if (form.exec() != QDialog::Accepted)
        return;
    // The choice is set in memory, written to file and then applied. The paper source is handed
    // over unchanged because the same call takes both values. A failed write is reported, and the
    // chosen printer is still applied for the running program.
    m_context.settings.defaultPrinter = form.chosen();
    reportFileErrors(m_context.dialogs, [&] {
        m_context.config.writeDefaultPrinter(form.chosen(), m_context.settings.defaultPaperSource);
    });
    m_defaultPrinter->apply(form.chosen());
}

void TMainForm::showAbout()
{
    // Each arg call fills the lowest numbered place still open, so the calls must stay in the
    // order of the numbers. The fixed version serves only when the application has not set one.
    const QString text = QStringLiteral("Envelopia\n%1 bit\nversion: %2\n%3\nOperating System: %4")
                             .arg(QSysInfo::WordSize)
                             .arg(QCoreApplication::applicationVersion().isEmpty()
                                      ? QStringLiteral("0.1.0")
                                      : QCoreApplication::applicationVersion())
                             .arg(QLocale().toString(QDate::currentDate(), QLocale::LongFormat))
                             .arg(QSysInfo::prettyProductName());
    m_context.dialogs.inform(QStringLiteral("About Envelopia"), text);
}

} // namespace envelopia
