#include "envelope/ui/MainForm.h"
#include "platform/ui/PlacedWindow.h"

#include "addressbook/AddressBookFile.h"
#include "addressbook/ReturnAddresses.h"
#include "addressbook/ui/NoDBFform.h"
#include "core/ui/NoticeWindow.h"
#include "common/FileError.h"
#include "contentlists/BuiltinLists.h"
#include "contentlists/ContentLists.h"
#include "contentlists/ListFiles.h"
#include "contentlists/ui/PrefixPopup.h"
#include "core/AppContext.h"
#include "core/WindowPlacement.h"
#include "common/AddressText.h"
#include "envelope/EnvelopeLayouts.h"
#include "envelope/EnvelopePictures.h"
#include "envelope/EnvelopePrintCommand.h"
#include "envelope/EnvelopePrinter.h"
#include "envelope/ui/BarcodePreview.h"
#include "envelope/ui/EnvelopeItemMover.h"
#include "envelope/ui/EnvelopeView.h"
#include "envelope/ui/TextOverflowForm.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/QtPrintCanvas.h"
#include "printsetup/QtPrinterService.h"
#include "printsetup/DefaultPrinter.h"
#include "printsetup/PrinterSettingsFile.h"
#include "printsetup/StorePrn.h"
#include "platform/ui/BlueGradient.h"
#include "platform/ui/AfterFirstPaint.h"
#include "platform/ui/HintSwitch.h"
#include "platform/ReportErrors.h"

#include <QStatusBar>
#include <cmath>
#include <QMenuBar>
#include <QFontInfo>
#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace envelopia {
namespace {

} // namespace

TMainForm::TMainForm(AppContext &context, PrintCanvas *canvas, PrinterService *printers, QWidget *parent)
    : QMainWindow(parent), m_context(context), m_envelopes(EnvelopeData::shared(context)),
      m_returnList(ReturnAddressList::shared(context)),
      m_layout(std::make_unique<TEnvLayoutObj>(context.dialogs))
{
    setObjectName(QStringLiteral("MainForm"));
    if (!canvas) {
        // The program's own printer asks CUPS when it is made: it is made
        // once the window has painted, or at a print before that.
        m_ownCanvas = std::make_unique<PrinterPrintCanvas>();
        PrinterPrintCanvas *own = m_ownCanvas.get();
        m_ownPrinters = std::make_unique<QtPrinterService>([own]() -> QPrinter & { return own->printer(); });
        own->whenPrinterMade([this] { setUpPrinterAtStart(); });
        printers = m_ownPrinters.get();
        canvas = own;
    }
    m_canvas = canvas;
    m_printers = printers;

    buildWindow();
    readConfiguration();
    loadEnvelopes();
    loadReturnList();
    m_view->addressMemo()->clear();
    createAddressBookWindow();
    if (!m_ownCanvas)
        setUpPrinterAtStart();
    m_view->setAddressCentred(m_context.settings.flag(ConfigFlag::CenterJustifyAddress));
    refreshSlotButtons();
}

// The window's own controls and menus, its size by the screen, tool tips
// and dropped files.
void TMainForm::buildWindow()
{
    m_hints = new HintSwitch(this);
    qApp->installEventFilter(m_hints);
    buildControls();
    buildMenus();
    buildPopupMenus();
    // The status line says what the last print did.
    statusBar()->setSizeGripEnabled(false);
    applyStartPlacement();
    setAcceptDrops(true);
}

// The configuration's defaults, the note and prefix lists, then the
// configuration file over the defaults.
void TMainForm::readConfiguration()
{
    m_context.settings = AppConfig::defaults(m_context.folders.dataFolder);
    loadLists();
    m_context.config.read(m_context.settings);
    syncFlagActions();
    m_view->barcode()->setHumanReadable(m_context.settings.flag(ConfigFlag::HumanReadableBarcode));
}

void TMainForm::setUpPrinterAtStart()
{
    useDefaultPrinter();
    recordStartupPrinterSettings();
    applyStoredPaperSource();
}

// The program's default printer is made current; the printer current before
// is remembered and made current again at close.
void TMainForm::useDefaultPrinter()
{
    if (!m_printers)
        return;
    m_defaultPrinter = std::make_unique<DefaultPrinter>(*m_printers);
    m_defaultPrinter->apply(m_context.settings.defaultPrinter);
    m_context.hooks.addOnClose([this] { m_defaultPrinter->returnToRemembered(); });
}

// The envelope data of the mode, and the chosen slot as the current record.
void TMainForm::loadEnvelopes()
{
    m_envelopes.ApplyMode(m_context.settings.flag(ConfigFlag::MetricMode));
    const int slot = m_context.settings.whichEnvelope;
    if (slot >= 1 && slot <= kSlotCount)
        m_envelopes.current() = m_envelopes.slot(slot);
}

// The address book window, hidden, with the program-wide address list; the
// recently used books and the letter writer join here when they are built.
void TMainForm::createAddressBookWindow()
{
    m_book = new TNoDBFform(m_context, m_context.commandLineArgument, this);
    m_book->setWindowFlag(Qt::Window);
    connect(m_book, &TNoDBFform::useAddress, this, &TMainForm::useAddress);
    connect(m_book, &TNoDBFform::bookChanged, this, &TMainForm::refreshCaption);
    connect(m_book, &TNoDBFform::locationsRequested, this, &TMainForm::showDataLocations);
    connect(m_book, &TNoDBFform::printAddresses, this, [this](const QList<QStringList> &addresses) {
        printAddressList(addresses);
    });
    connect(m_book, &TNoDBFform::previewAddresses, this,
            [this](const QList<QStringList> &addresses) { previewAddressList(addresses); });
    m_context.settings.addressFileName = m_book->currentBook();
    refreshCaption();
    m_book->document().loadRecent();
    // Written back when the program closes; a failure to write it is no reason to keep the program open.
    m_context.hooks.addOnClose([this] { m_book->document().saveRecent(); });
}

// The printer settings in force at start, put back after each print with the
// printer's own envelope settings.
void TMainForm::recordStartupPrinterSettings()
{
    if (!m_printers)
        return;
    m_store = std::make_unique<TStorePrn>(*m_printers);
    reportFileErrors(m_context.dialogs, [&] { m_store->store(m_context.folders.dataFile(kStartupPrinterSettings)); });
}

// The stored paper source, taken as one byte; a printer that cannot take it
// keeps its own.
void TMainForm::applyStoredPaperSource()
{
    if (m_printers && m_context.settings.defaultPaperSource >= kPaperSourceNoneBelow) {
        try {
            PaperSourceChoice(*m_printers).setIndex(m_context.settings.defaultPaperSource & 0xFF);
        } catch (const PaperSourceError &) {
        }
    }
}

TMainForm::~TMainForm()
{
    if (m_ownCanvas)
        m_ownCanvas->whenPrinterMade({});
    m_context.hooks.runDestroy();
}

void TMainForm::setHint(QWidget *widget, const QString &hint)
{
    QString text = hint;
    widget->setToolTip(text.replace(u'~', u'\n'));
    widget->setToolTipDuration(8000);
}

void TMainForm::fitNoteList()
{
    // The drop-down list is as wide as its longest note (the box itself
    // keeps the width the window gives it).
    QAbstractItemView *list = m_noteBox->view();
    const int widest = list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                       list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) + 8;
    list->setMinimumWidth(std::max(widest, m_noteBox->width()));
}

void TMainForm::loadLists()
{
    connect(&ContentLists::shared(m_context), &ContentLists::changed, this, &TMainForm::showList, Qt::UniqueConnection);
    const QString notes = m_context.folders.dataFile(QString::fromLatin1(kNoteListFile));
    std::optional<QStringList> items = readListFile(notes);
    if (!items) {
        items = builtinNoteList();
        reportFileErrors(m_context.dialogs, [&] { writeListFile(notes, *items); });
    }
    m_noteBox->clear();
    m_noteBox->addItems(*items);
    fitNoteList();
    m_noteBox->setCurrentIndex(-1);
    m_noteBox->setEditText(QString());

    if (const auto prefixes = readListFile(m_context.folders.dataFile(QString::fromLatin1(kPrefixListFile)))) {
        m_titles->setPrefixes(*prefixes);
    } else if (m_titles->count() == 0) {
        m_titles->setPrefixes(builtinPrefixList());
    }
}

void TMainForm::loadReturnList()
{
    // The list is read when first shared; a change made in any window shows
    // here at once.
    connect(&m_returnList, &ReturnAddressList::changed, this, &TMainForm::showReturnLines);
    connect(&m_returnList, &ReturnAddressList::lastEntryChanging, this, &TMainForm::keepShownReturnAddresses);
}

void TMainForm::keepShownReturnAddresses(const QString &shown)
{
    // A slot that names no entry shows the list's last one; an address
    // added after it would take its place on the envelope unasked. Such a
    // slot keeps the address it showed.
    bool pinned = false;
    for (int slot = 1; slot <= kSlotCount; ++slot)
        pinned |= m_returnList.keepShownEntry(m_envelopes.slot(slot).ReturnName, shown,
                                              TEnvelopeSettings::ReturnNameCapacity);
    if (!pinned)
        return;
    if (const int current = m_envelopes.currentSlot(); current > 0) {
        m_envelopes.current().ReturnName = m_envelopes.slot(current).ReturnName;
        m_returnName = m_envelopes.slot(current).ReturnName;
    }
    m_envelopes.SaveEnvelopeData();
}

void TMainForm::refreshCaption()
{
    const QString book = QFileInfo(m_context.settings.addressFileName).completeBaseName();
    setWindowTitle(baseCaption() + QStringLiteral("                   Address Book:  ") + book);
}

void TMainForm::applyStartPlacement()
{
    // A larger font than the toolkit's 9 points makes the window larger in
    // proportion (its controls are laid out for 9 points), and never
    // narrower than its menu bar.
    const double scale = fontScale(*this);
    const QSize scaled(int(std::lround(kMainWindowWidth * scale)), int(std::lround(kMainWindowHeight * scale)));
    const QSize wanted = scaled.expandedTo({menuBar()->sizeHint().width(), 0});
    const StartPlacement start = mainWindowStartPlacement(screenSize(*this), wanted);
    if (start.maximize) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    setGeometry(start.left, start.top, start.width, start.height);
}

void TMainForm::restorePlacement()
{
    restoreWindowPlacement(*this, m_context.config.path());
}

void TMainForm::savePlacement()
{
    saveWindowPlacement(*this, m_context.config.path());
}

void TMainForm::ensureLetterWriter()
{
    if (!m_letterWriter.loaded())
        m_letterWriter.load(m_context.folders.programFolder);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        emit firstShown();
        // The printer and the letter writer library are not needed to show
        // the window: they come once it has painted (or at the first print
        // or letter, if sooner).
        AfterFirstPaint::schedule(this, [this] {
            if (m_ownCanvas)
                m_ownCanvas->printer();
            ensureLetterWriter();
        });
        runStartChoice();
        restorePlacement();
    }
    activate();
}

void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        activate();
    else
        m_mover->finishWithoutStoring(); // the samples never outlive the user's attention
}

bool TMainForm::hintsShown() const
{
    return m_hints->hintsShown();
}

void TMainForm::activate()
{
    m_hints->setHintsShown(m_context.settings.flag(ConfigFlag::ShowHints));
    m_view->addressMemo()->setFocus();
    if (!m_activated) {
        m_activated = true;
        m_view->noteEdit()->clear();
        // A letter named on the command line opens in the letter writer.
        const QString first = m_context.commandLineArgument;
        const QString extension = QFileInfo(first).suffix().toUpper();
        if (!first.isEmpty() && (extension == QLatin1String("RTF") || extension == QLatin1String("TXT")))
            startLetter(LETTER_OPEN_FILE, QFileInfo(first).absoluteFilePath());
    }
    applyRecordToView();
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layoutView();
}

void TMainForm::runStartChoice()
{
    const TNoDBFform::StartChoice choice = m_book->startChoice();
    m_book->resetStartChoice();
    if (choice == TNoDBFform::SearchForBooks)
        m_book->SearchForBooksClick();
    if (choice != TNoDBFform::StartNewBook)
        return;
    const QString current = QFileInfo(m_book->currentBook()).fileName();
    QString name = m_context.dialogs.askText(QStringLiteral("Enter a Name"), QStringLiteral("Enter a New Address Book Name"),
                                             current).value_or(QString());
    if (name.isEmpty()) {
        for (int n = 0;; ++n) {
            name = QStringLiteral("Blank_%1.add").arg(n);
            if (!QFileInfo::exists(m_context.folders.dataFile(name)))
                break;
        }
    }
    const QString path = m_context.folders.dataFile(QFileInfo(name).completeBaseName() + QStringLiteral(".add"));
    m_book->openBook(path);
}

void TMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent *event)
{
    QStringList files;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    handleDroppedFiles(files);
    event->acceptProposedAction();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter adds no line to a full box.
    if (enter && watched == m_view->addressMemo())
        return m_view->addressMemo()->document()->blockCount() >= kMaxDeliveryLinesByEnter;
    if (enter && watched == m_view->returnMemo())
        return m_view->returnMemo()->document()->blockCount() >= kMaxReturnLinesByEnter;
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // Every other window of the program goes with this one, each after its
    // own questions; one that stays open keeps the program running.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible() || window->isModal())
            continue;
        if (!window->close()) {
            event->ignore();
            return;
        }
    }
    // A printer first made while closing has nothing to set up or restore.
    if (m_ownCanvas)
        m_ownCanvas->whenPrinterMade({});
    m_context.hooks.runClose();
    try {
        savePlacement();
    } catch (const FileError &error) {
        // Closing goes on: the placement is the only thing lost.
        m_context.dialogs.show({QStringLiteral("Window placement not saved"), error.message(),
                                DialogIcon::Warning, DialogButtons::Ok});
    }
    event->accept();
}

} // namespace envelopia
