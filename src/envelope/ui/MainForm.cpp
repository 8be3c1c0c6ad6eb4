#include "envelope/ui/MainForm.h"

#include "addressbook/AddressFileWriter.h"
#include "addressbook/ReturnAddresses.h"
#include "addressbook/ui/NoDBFform.h"
#include "core/ui/NoticeWindow.h"
#include "common/FileError.h"
#include "contentlists/BuiltinLists.h"
#include "contentlists/ListFiles.h"
#include "contentlists/ui/PrefixPopup.h"
#include "core/AppContext.h"
#include "core/WindowPlacement.h"
#include "envelope/AddressRules.h"
#include "envelope/EnvelopePictures.h"
#include "envelope/EnvelopePrintCommand.h"
#include "envelope/EnvelopePrinter.h"
#include "envelope/ui/BarcodePreview.h"
#include "envelope/ui/EnvelopeView.h"
#include "envelope/ui/TextOverflowForm.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/QtPrintCanvas.h"
#include "platform/QtPrinterService.h"
#include "printsetup/DefaultPrinter.h"
#include "printsetup/StorePrn.h"
#include "platform/ui/BlueGradient.h"
#include "platform/ui/HintSwitch.h"
#include "platform/ui/ReportErrors.h"

#include <QApplication>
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

// The area the envelope is drawn in, painted in the window's blue bands.
class GradientArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintBlueGradient(painter, rect());
    }
};

QSize screenSize(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(kMainWindowWidth, kMainWindowHeight);
}

QStringList memoLines(const QTextEdit *memo)
{
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

constexpr const char *kSlotButtonNames[4] = {"BusinessCMD", "PersonalCMD", "CatalogCMD", "CardCMD"};

} // namespace

TMainForm::TMainForm(AppContext &context, PrintCanvas *canvas, PrinterService *printers, QWidget *parent)
    : QMainWindow(parent), m_context(context), m_envelopes(context.folders.dataFolder, context.dialogs)
{
    setObjectName(QStringLiteral("MainForm"));
    if (!canvas) {
        auto printer = std::make_unique<PrinterPrintCanvas>();
        m_ownPrinters = std::make_unique<QtPrinterService>(printer->printer());
        printers = m_ownPrinters.get();
        m_ownCanvas = std::move(printer);
        canvas = m_ownCanvas.get();
    }
    m_canvas = canvas;
    m_printers = printers;

    // 1-3: own window, size by the screen, hints and dropped files.
    m_hints = new HintSwitch(this);
    qApp->installEventFilter(m_hints);
    buildControls();
    buildMenus();
    buildPopupMenus();
    applyStartPlacement();
    setAcceptDrops(true);

    // 4-6: configuration defaults, the lists, the configuration file.
    m_context.settings = AppConfig::defaults(m_context.folders.dataFolder);
    loadLists();
    m_context.config.read(m_context.settings);
    syncFlagActions();
    m_view->barcode()->setHumanReadable(m_context.settings.flag(ConfigFlag::HumanReadableBarcode));

    // 7: saved layouts come with their own window; the program's default
    // printer is made current, the printer current before is remembered.
    if (m_printers) {
        m_defaultPrinter = std::make_unique<DefaultPrinter>(*m_printers);
        m_defaultPrinter->apply(m_context.settings.defaultPrinter);
        m_context.hooks.addOnClose([this] { m_defaultPrinter->returnToRemembered(); });
    }
    // 8: the envelope data of the mode and the chosen slot.
    m_envelopes.ApplyMode(m_context.settings.flag(ConfigFlag::MetricMode));
    const int slot = m_context.settings.whichEnvelope;
    if (slot >= 1 && slot <= kSlotCount)
        m_envelopes.current() = m_envelopes.slot(slot);

    // 9: the return-address list; 10: an empty delivery address.
    loadReturnList();
    m_view->addressMemo()->clear();

    // 11: the address book window, hidden; the recently used books join
    // here with their own window. 12: the letter writer joins here when it
    // is built.
    m_book = new TNoDBFform(m_context, m_context.commandLineArgument, this);
    m_book->setWindowFlag(Qt::Window);
    connect(m_book, &TNoDBFform::useAddress, this, &TMainForm::useAddress);
    connect(m_book, &TNoDBFform::bookChanged, this, &TMainForm::refreshCaption);
    connect(m_book, &TNoDBFform::printAddresses, this, &TMainForm::printAddressList);
    m_context.settings.addressFileName = m_book->currentBook();
    refreshCaption();

    // 13: the printer settings in force at start.
    if (m_printers) {
        m_store = std::make_unique<TStorePrn>(*m_printers);
        reportFileErrors(m_context.dialogs,
                         [&] { m_store->store(m_context.folders.dataFile(QStringLiteral("PrnInit.dat"))); });
    }

    // 14: alignment of the delivery address.
    m_view->setAddressCentred(m_context.settings.flag(ConfigFlag::CenterJustifyAddress));
    refreshSlotButtons();
}

TMainForm::~TMainForm()
{
    m_context.hooks.runDestroy();
}

void TMainForm::setHint(QWidget *widget, const QString &hint)
{
    QString text = hint;
    widget->setToolTip(text.replace(u'~', u'\n'));
    widget->setToolTipDuration(8000);
}

void TMainForm::buildControls()
{
    auto *central = new QWidget(this);
    // The window opens at its design size whatever the fonts make of the
    // controls' own minimum; it may still be made smaller than that.
    central->setMinimumSize(400, 260);
    setCentralWidget(central);
    auto *root = new QHBoxLayout(central);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Left panel: the four slot buttons.
    auto *slotPanel = new QWidget;
    slotPanel->setObjectName(QStringLiteral("pnlButtons"));
    auto *slotLayout = new QVBoxLayout(slotPanel);
    for (int i = 0; i < kSlotCount; ++i) {
        auto *button = new QToolButton;
        button->setObjectName(QString::fromLatin1(kSlotButtonNames[i]));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(48, 48));
        button->setMinimumWidth(80);
        connect(button, &QToolButton::clicked, this, [this, i] { SelectSlot(i + 1); });
        m_slotButtons[i] = button;
        slotLayout->addWidget(button);
    }
    slotLayout->addStretch();
    root->addWidget(slotPanel);

    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    root->addLayout(right, 1);
    auto *commands = new QWidget;
    commands->setObjectName(QStringLiteral("pnlCommands"));
    auto *commandLayout = new QVBoxLayout(commands);
    root->addWidget(commands);

    m_envelopeArea = new GradientArea;
    m_envelopeArea->setObjectName(QStringLiteral("pnlEnvArea"));
    m_envelopeArea->setMinimumSize(200, 120);
    m_view = new EnvelopeView(m_envelopeArea);
    right->addWidget(m_envelopeArea, 1);
    m_titles = new PrefixPopup(m_view->addressMemo(), PrefixPopup::Click::Inserts, m_view);
    m_titles->setObjectName(QStringLiteral("lbTitles"));

    m_view->addressMemo()->installEventFilter(this);
    m_view->returnMemo()->installEventFilter(this);
    connect(m_view->addressMemo(), &QTextEdit::textChanged, this, [this] {
        m_view->fitTextBox(m_view->addressMemo());
        if (m_view->barcode()->isVisible())
            refreshBarcode();
    });
    connect(m_view->returnMemo(), &QTextEdit::textChanged, this, [this] { m_view->fitTextBox(m_view->returnMemo()); });
    connect(m_view->noteEdit(), &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_applying)
            return;
        saveSlotChange([&](TEnvelopeSettings &r) { r.NoteText = text.left(TEnvelopeSettings::NoteTextCapacity); });
    });

    // Bottom panel: check boxes, note, copies and the commands.
    auto *bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *bottomLayout = new QHBoxLayout(bottom);
    auto checkBox = [&](const char *name, const char *caption, const char *hint) {
        auto *box = new QCheckBox(QString::fromLatin1(caption));
        box->setObjectName(QLatin1String(name));
        setHint(box, QString::fromLatin1(hint));
        bottomLayout->addWidget(box);
        return box;
    };
    m_useLogo = checkBox("cbUsingLogo", " Logo", "Print the logo~on this envelope");
    m_useReturn = checkBox("cbUsingReturn", " Return", "Print the return address~on this envelope");
    m_useBarcode = checkBox("cbUsingBarcode", " Barcode", "Print the POSTNET bar code~on this envelope");
    connect(m_useLogo, &QCheckBox::clicked, this, [this](bool on) {
        saveSlotChange([on](TEnvelopeSettings &r) { r.UseLogo = on; });
        applyRecordToView();
    });
    connect(m_useReturn, &QCheckBox::clicked, this, [this](bool on) {
        saveSlotChange([on](TEnvelopeSettings &r) { r.UseReturn = on; });
        m_view->returnCover()->setVisible(!on);
    });
    connect(m_useBarcode, &QCheckBox::clicked, this, [this](bool on) {
        saveSlotChange([on](TEnvelopeSettings &r) { r.UseBarcode = on; });
        m_view->barcode()->setVisible(on);
        if (on)
            refreshBarcode();
    });

    m_noteBox = new QComboBox;
    m_noteBox->setObjectName(QStringLiteral("NoteBox"));
    m_noteBox->setEditable(true);
    keepEightBit(m_noteBox);
    m_noteBox->setMaxVisibleItems(12);
    m_noteBox->setInsertPolicy(QComboBox::NoInsert);
    m_noteBox->setMinimumWidth(120);
    setHint(m_noteBox, QStringLiteral("Choose or type~a note for the envelope"));
    connect(m_noteBox, &QComboBox::textActivated, this, &TMainForm::noteChosen);
    connect(m_noteBox->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!isNoNote(text))
            m_view->noteEdit()->setText(text);
    });
    bottomLayout->addWidget(m_noteBox);

    m_copies = new QSpinBox;
    m_copies->setObjectName(QStringLiteral("SpinCopies"));
    m_copies->setRange(1, 1000);
    m_copies->setValue(1);
    setHint(m_copies, QStringLiteral("Copies to print"));
    bottomLayout->addWidget(m_copies);

    auto button = [&](const char *name, const char *caption, auto handler, bool enabled = true) {
        auto *b = new QPushButton(QString::fromLatin1(caption));
        b->setObjectName(QLatin1String(name));
        b->setEnabled(enabled);
        connect(b, &QPushButton::clicked, this, handler);
        commandLayout->addWidget(b);
        return b;
    };
    button("PrintCMD", "Print &Env", [this] { PrintCMDClick(); });
    button("PasteCMD", " &Paste ", [this] { PasteCMDClick(); });
    button("ClearCMD", "&Clear", [this] { ClearCMDClick(); });
    // The label and letter windows open from here once built.
    button("AddressCMD", " &Addresses ", [this] { AddressCMDClick(); });
    button("LabelsCMD", " La&bels ", [] {}, false);
    button("WriteCMD", " &Write Letter ", [] {}, false);
    commandLayout->addStretch();
    button("CloseCMD", " E&xit ", [this] { close(); });
    right->addWidget(bottom);
}

void TMainForm::loadLists()
{
    const QString notes = m_context.folders.dataFile(QString::fromLatin1(kNoteListFile));
    std::optional<QStringList> items = readListFile(notes);
    if (!items) {
        items = builtinNoteList();
        reportFileErrors(m_context.dialogs, [&] { writeListFile(notes, *items); });
    }
    m_noteBox->clear();
    m_noteBox->addItems(*items);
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
    const QString path = m_context.folders.dataFile(QStringLiteral("RETURN.RTN"));
    if (!QFile::exists(path)) {
        reportFileErrors(m_context.dialogs, [&] { writeAddressFile(path, {sampleReturnAddress()}, {}); });
    }
    QFile file(path);
    m_returnList.clear();
    if (file.open(QIODevice::ReadOnly))
        m_returnList = readAddressRecords(file.readAll()).value_or(QList<AddressRecord>{});
}

void TMainForm::refreshCaption()
{
    const QString book = QFileInfo(m_context.settings.addressFileName).completeBaseName();
    setWindowTitle(baseCaption() + QStringLiteral("                   Address Book:  ") + book);
}

void TMainForm::applyStartPlacement()
{
    const StartPlacement start = mainWindowStartPlacement(screenSize(this));
    if (start.maximize) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    setGeometry(start.left, start.top, start.width, start.height);
}

void TMainForm::restorePlacement()
{
    WindowPlacement placement = m_context.config.readPlacement(objectName(), size());
    if (placement.maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    setWindowState(windowState() & ~Qt::WindowMaximized);
    placement = fitPlacementToScreen(placement, screenSize(this));
    move(placement.left, placement.top);
    resize(placement.width, placement.height);
}

void TMainForm::savePlacement()
{
    WindowPlacement placement;
    placement.maximized = isMaximized();
    placement.left = x();
    placement.top = y();
    placement.width = width();
    placement.height = height();
    m_context.config.writePlacement(objectName(), placement);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        emit firstShown();
        runStartChoice();
        restorePlacement();
    }
    activate();
}

void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activate();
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
        // The stored paper source, taken as one byte; a printer that cannot
        // take it keeps its own. A letter named on the command line opens
        // here once the letter writer exists.
        if (m_printers && m_context.settings.defaultPaperSource >= kPaperSourceNoneBelow) {
            try {
                PaperSourceChoice(*m_printers).setIndex(m_context.settings.defaultPaperSource & 0xFF);
            } catch (const PaperSourceError &) {
            }
        }
        m_view->noteEdit()->clear();
    }
    applyRecordToView();
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layoutView();
}

void TMainForm::applyRecordToView()
{
    const int slot = m_context.settings.whichEnvelope;
    if (slot < 1 || slot > kSlotCount) {
        layoutView();
        return;
    }
    m_applying = true;
    const TEnvelopeSettings &r = m_envelopes.slot(slot);
    m_useLogo->setChecked(r.UseLogo);
    m_useReturn->setChecked(r.UseReturn);
    m_useBarcode->setChecked(r.UseBarcode);
    QImage logo;
    try {
        logo = loadLogoPicture(logoFileOf(r));
    } catch (const PrintError &) {
        logo = loadLogoPicture(QString());
    }
    m_view->setLogoPicture(logo);
    m_returnName = r.ReturnName;
    reportFileErrors(m_context.dialogs, [&] { m_envelopes.SelectSlot(slot, m_context.config); });
    markSlotButton();
    m_view->noteEdit()->setText(r.NoteText);
    m_applying = false;
    showReturnLines();
    layoutView();
    if (r.UseBarcode)
        refreshBarcode();
}

void TMainForm::layoutView()
{
    if (!m_view || m_envelopes.currentSlot() == 0)
        return;
    const QSize area = m_envelopeArea->size() - QSize(10, 10);
    m_view->layoutFor(m_envelopes.current(), area,
                      m_context.settings.flag(ConfigFlag::ShiftReturnAddressForLogo));
}

void TMainForm::showReturnLines()
{
    m_view->returnMemo()->setPlainText(returnAddressLines(m_returnList, m_returnName).join(u'\n'));
}

void TMainForm::markSlotButton()
{
    for (int i = 0; i < kSlotCount; ++i) {
        const bool current = m_envelopes.currentSlot() == i + 1;
        m_slotButtons[i]->setStyleSheet(current ? QStringLiteral("color: red; font-weight: bold")
                                                : QStringLiteral("color: navy"));
    }
}

QImage TMainForm::slotButtonPicture(int slot) const
{
    const TEnvelopeSettings &r = m_envelopes.slot(slot);
    const qreal ratio = devicePixelRatioF();
    QImage picture = drawEnvelopePicture(envelopePictureFor(r.EnvLength, r.EnvHeight), int(48 * ratio));
    picture.setDevicePixelRatio(ratio);
    return picture;
}

void TMainForm::refreshSlotButtons()
{
    const bool metric = m_context.settings.flag(ConfigFlag::MetricMode);
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        QToolButton *button = m_slotButtons[slot - 1];
        button->setText(slotCaption(slot, metric, m_context.settings));
        button->setIcon(QPixmap::fromImage(slotButtonPicture(slot)));
        setHint(button, QStringLiteral("Select the~") + button->text().trimmed() + QStringLiteral(" envelope"));
    }
    markSlotButton();
}

void TMainForm::refreshBarcode()
{
    const QString digits = BarcodeDigits(memoLines(m_view->addressMemo()),
                                         m_context.settings.flag(ConfigFlag::UseDeliveryPointInBarcode));
    m_view->barcode()->setData(digits);
}

void TMainForm::saveSlotChange(const std::function<void(TEnvelopeSettings &)> &change)
{
    const int slot = m_envelopes.currentSlot();
    if (slot == 0)
        return;
    change(m_envelopes.slot(slot));
    m_envelopes.current() = m_envelopes.slot(slot);
    m_envelopes.SaveEnvelopeData();
    layoutView();
}

void TMainForm::SelectSlot(int slot)
{
    if (slot < 1 || slot > kSlotCount)
        return;
    // A missing printer settings file is only warned about here: the slot
    // is selected all the same, and printing refuses it later.
    printerSettingsFileReady(m_context.folders.dataFolder, slot, m_context.settings.envelopeFeed, m_context.dialogs);
    // Applying the record selects the slot and stores the choice.
    m_context.settings.whichEnvelope = quint8(slot);
    applyRecordToView();
}

QString TMainForm::logoFileOf(const TEnvelopeSettings &record) const
{
    return envelopeLogoFile(record, m_context.folders.dataFolder);
}

void TMainForm::PasteCMDClick()
{
    EightBitTextEdit *memo = m_view->addressMemo();
    memo->clear();
    memo->insertUserText(QGuiApplication::clipboard()->text());
    refreshBarcode();
    layoutView();
    memo->moveCursor(QTextCursor::Start);
}

void TMainForm::ClearCMDClick()
{
    m_view->addressMemo()->clear();
    m_view->barcode()->setData(QString());
    m_view->noteEdit()->clear();
}

void TMainForm::noteChosen(const QString &item)
{
    m_view->noteEdit()->setText(isNoNote(item) ? QString() : item);
}

void TMainForm::runStartChoice()
{
    const TNoDBFform::StartChoice choice = m_book->startChoice();
    m_book->resetStartChoice();
    if (choice != TNoDBFform::StartNewBook)
        return; // the search for address books comes with its own window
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

void TMainForm::AddressCMDClick()
{
    m_book->show();
    m_book->setWindowState(m_book->windowState() & ~Qt::WindowMinimized);
    m_book->raise();
    m_book->activateWindow();
    refreshBarcode();
}

void TMainForm::useAddress(const QString &text)
{
    m_view->addressMemo()->setPlainText(text);
    m_view->addressMemo()->moveCursor(QTextCursor::Start);
    refreshBarcode();
    layoutView();
}

EnvelopePrintServices TMainForm::printServices(OverflowWarning &warning, std::function<void()> openFeedWindow)
{
    EnvelopePrintServices services{m_context.settings, m_context.folders.dataFolder, m_context.dialogs, m_envelopes,
                                   *m_canvas, warning, std::move(openFeedWindow),
                                   [this] { return loadLogoPicture(logoFileOf(m_envelopes.current())); },
                                   {}};
    if (m_store) {
        services.applyPrinterSettings = [this](const QString &file) {
            QString problem;
            if (m_store->restore(file, &problem) == TStorePrn::Restored::Damaged)
                m_context.dialogs.show({QStringLiteral("Printer settings"), problem, DialogIcon::Warning,
                                        DialogButtons::Ok});
        };
    }
    return services;
}

EnvelopePrintRequest TMainForm::printRequest() const
{
    EnvelopePrintRequest request;
    request.returnLines = memoLines(m_view->returnMemo());
    request.deliveryLines = memoLines(m_view->addressMemo());
    request.centred = m_context.settings.flag(ConfigFlag::CenterJustifyAddress);
    request.note = m_view->noteEdit()->text();
    request.copies = m_copies->value();
    return request;
}

void TMainForm::printAddressList(const QList<QStringList> &addresses)
{
    WindowOverflowWarning warning(m_context.settings, m_context.config, m_context.dialogs, this);
    EnvelopePrintServices services = printServices(warning, {});
    NoticeWindow notice(QStringLiteral("Printing..."));
    notice.show();
    printEnvelopeBatch(services, addresses, printRequest(),
                       [this](const QStringList &lines) { m_view->addressMemo()->setPlainText(lines.join(u'\n')); },
                       [] { QApplication::processEvents(); });
    notice.close();
    m_view->addressMemo()->clear();
}

void TMainForm::PrintCMDClick()
{
    WindowOverflowWarning warning(m_context.settings, m_context.config, m_context.dialogs, this);
    EnvelopePrintServices services = printServices(warning, [this] { openFeedMethods(); });
    printEnvelopes(services, printRequest());
    m_copies->setValue(1);
}

void TMainForm::handleDroppedFiles(const QStringList &files)
{
    if (files.isEmpty())
        return;
    const QString file = files.first();
    const QString extension = QFileInfo(file).suffix().toUpper();
    if (extension == QLatin1String("ADD") && QFileInfo::exists(file)) {
        m_book->openBook(file);
        refreshCaption();
    } else if (extension == QLatin1String("RTF") || extension == QLatin1String("TXT")) {
        startLetter(file);
    }
}

void TMainForm::startLetter(const QString &)
{
    // No letter writer is bound to the program yet.
    m_context.dialogs.inform(QStringLiteral("Penwright.dll or Quillworks.dll"),
                             QStringLiteral("Either PENWRIGHT.DLL or QUILLWORKS.DLL must be in the Envelopia "
                                            "directory in order to write letters."));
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
