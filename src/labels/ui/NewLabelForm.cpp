/*
 * Edits and prints one label type from a working copy of its stored record. prepare() must succeed
 * before the window is shown: it creates the sheet and copies the record into m_working, from
 * which the layout, the drawn face and the controls are derived. Edits change m_working, lay the
 * label out again and go back to the shared record through saveLabel(), while m_firstActivation
 * holds saves off as the controls are being filled. Address text flows from the open book through
 * the list into the address box, and from there onto numbered labels of m_sheet, which the
 * miniature mirrors.
 */
#include "labels/ui/NewLabelForm.h"

#include "labels/LabelFace.h"

#include "addressbook/AddressSearch.h"
#include "addressbook/ReturnAddressList.h"
#include "addressbook/SortList.h"
#include "addressbook/ui/NoDBFform.h"
#include "common/AddressText.h"
#include "contentlists/BuiltinLists.h"
#include "contentlists/ContentLists.h"
#include "contentlists/ListFiles.h"
#include "contentlists/ui/PrefixPopup.h"
#include "core/AppContext.h"
#include "printing/PrintJobs.h"
#include "envelope/EnvelopeTypes.h"
#include "envelope/ui/BarcodePreview.h"
#include "labels/LabelPrintSetup.h"
#include "labels/LabelTypes.h"
#include "labels/LabelViewGeometry.h"
#include "labels/ui/LabelView.h"
#include "labels/ui/SheetMiniatureView.h"
#include "platform/BusyCursor.h"
#include "platform/ReportErrors.h"
#include "platform/Dialogs.h"
#include "platform/PrintCanvas.h"
#include "platform/ui/PlacedWindow.h"
#include "platform/ui/ScrollingContent.h"
#include "platform/ui/StretchMove.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QFileInfo>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace envelopia {
namespace {

// List rows carry the book's stored line under this role as their key. refillAddressList() writes
// it; activate() and showEntry() read it back, so a row is tied to its entry and not to a position
// in the book.
constexpr int kEntryKeyRole = Qt::UserRole;

} // namespace

// Builds an empty window for the type; its record is not read until prepare(). The context, the
// shared label data and the services' book and canvas are held by reference and must outlive the
// window, and services.printers may be null.
TNewLabelForm::TNewLabelForm(AppContext &context, Services services, int type, QWidget *parent)
    : QMainWindow(parent), m_context(context), m_services(std::move(services)), m_type(type),
      m_labels(LabelData::shared(context)), m_layout(context.dialogs)
{
    setObjectName(QStringLiteral("NewLabelForm"));
    setWindowTitle(QStringLiteral("Print Labels"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // What another window changes in this type shows here at once.
    connect(&m_labels, &LabelData::saved, this, &TNewLabelForm::takeStoredChanges);
    // The controls come first: the menus hang context menus on the label view's boxes, which
    // buildControls() creates.
    buildControls();
    buildMenus();
    // The status line says what the last print did.
    statusBar()->setSizeGripEnabled(false);
    // 720 x 540 centred, or the whole screen when that is smaller (where the
    // controls scroll when they need more room than there is).
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    resizeForFont(*this, {720, 540});
    // Done after the resize, because rect() has to be the final size. On a 1920 x 1080 screen at
    // the origin a 720 x 540 window moves to 959 - 359 = 600 and 539 - 269 = 270.
    move(screen.center() - rect().center());
    if (screen.width() < 720 || screen.height() < 540)
        setWindowState(Qt::WindowMaximized);
}

TNewLabelForm::~TNewLabelForm() = default;

QTextEdit *TNewLabelForm::addressBox() const
{
    return m_view->addressBox();
}

QTextEdit *TNewLabelForm::returnBox() const
{
    return m_view->returnBox();
}

void TNewLabelForm::buildControls()
{
    auto *central = new QWidget;
    auto *columns = new QHBoxLayout(central);

    // Left: the address book and the sheet.
    auto *left = new QVBoxLayout;
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("edSearch"));
    // eventFilter() turns Down in this field into a step to the list, and a mouse click into a
    // selection of the whole text.
    m_search->installEventFilter(this);
    // textEdited fires for typing but not for setText(), so showEntry() and typeAhead() can write
    // into this field without starting another search.
    connect(m_search, &QLineEdit::textEdited, this, &TNewLabelForm::typeAhead);
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("lbAddresses"));
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { showEntry(m_list->row(item)); });
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { showEntry(m_list->row(item)); });
    m_sheetCaption = new QLabel;
    m_sheetCaption->setObjectName(QStringLiteral("lblSheet"));
    m_miniature = new SheetMiniatureView;
    connect(m_miniature, &SheetMiniatureView::clicked, this, &TNewLabelForm::assignLabel);
    connect(m_miniature, &SheetMiniatureView::doubleClicked, this, &TNewLabelForm::clearLabel);
    auto *sheetRow = new QHBoxLayout;
    sheetRow->addStretch(1);
    sheetRow->addWidget(m_miniature);
    sheetRow->addSpacing(20);
    // A sheet already printed on in part: Print All and Select start at
    // this label, and the miniature shows the labels before it as used.
    m_startAt = new QSpinBox;
    m_startAt->setObjectName(QStringLiteral("seStartAt"));
    // Just label 1 until prepare() knows how many labels the sheet has and widens the range.
    m_startAt->setRange(1, 1);
    m_startAt->setToolTip(QStringLiteral("The first free label of the first sheet, for a sheet already used in part"));
    connect(m_startAt, &QSpinBox::valueChanged, this, [this](int label) { m_miniature->setStartAt(label); });
    auto *startLabel = new QLabel(QStringLiteral("Lists start at la&bel"));
    startLabel->setBuddy(m_startAt);
    auto *startRow = new QHBoxLayout;
    startRow->addStretch(1);
    startRow->addWidget(startLabel);
    startRow->addWidget(m_startAt);
    startRow->addSpacing(20);
    left->addWidget(m_search);
    left->addWidget(m_list, 1);
    left->addWidget(m_sheetCaption);
    left->addLayout(sheetRow);
    left->addLayout(startRow);

    // Right: the label, its switches, fonts and commands.
    auto *right = new QVBoxLayout;
    // Makes a push button whose command runs inside reportCommandErrors(), so that a command's
    // error is reported through the dialogs instead of leaving a Qt slot as an exception.
    auto button = [this](const QString &caption, auto command) {
        auto *b = new QPushButton(caption);
        connect(b, &QPushButton::clicked, this, [this, command] { reportCommandErrors(m_context.dialogs, command); });
        return b;
    };
    auto *tools = new QHBoxLayout;
    tools->addWidget(button(QStringLiteral(" &Print "), [this] { PrintClick(); }));
    tools->addWidget(button(QStringLiteral(" Print &All "), [this] { PrintAllClick(); }));
    tools->addWidget(button(QStringLiteral(" &Select"), [this] { PrintEditedListClick(); }));
    tools->addWidget(button(QStringLiteral("Ret&urn"), [this] { ChooseReturnClick(); }));
    tools->addWidget(button(QStringLiteral(" Lo&go "), [this] { ChooseLogoClick(); }));
    tools->addWidget(button(QStringLiteral("Sear&ch"), [this] { SearchClick(); }));
    right->addLayout(tools);

    m_viewArea = new QWidget;
    m_viewArea->setObjectName(QStringLiteral("pnlView"));
    m_viewArea->setMinimumSize(200, 120);
    // The view is laid out for this panel's size, so eventFilter() watches the panel's resizing
    // and not just the window's.
    m_viewArea->installEventFilter(this);
    m_view = new LabelView(m_viewArea);
    // One frame serves both moving and resizing. Its released signal ends in commitMove(), which
    // turns the dragged pixels into inches of the record.
    m_mover = new TMyStretchMove(m_view);
    m_mover->setColor(Qt::red);
    connect(m_mover, &TMyStretchMove::released, this, &TNewLabelForm::commitMove);
    // Text changes from typing, the list, Paste or the case commands all arrive here, so those
    // commands need not refresh the barcode or the face themselves. While an element is being
    // moved, the barcode keeps its sample digits and the face is left alone.
    connect(m_view->addressBox(), &QTextEdit::textChanged, this, [this] {
        m_view->fitBox(m_view->addressBox());
        if (m_moving == Element::None) {
            m_view->barcode()->setData(BarcodeDigits(boxLines(), m_context.settings.flag(ConfigFlag::UseDeliveryPointInBarcode)));
            refreshFace();
        }
    });
    connect(m_view->returnBox(), &QTextEdit::textChanged, this, [this] {
        m_view->fitBox(m_view->returnBox());
        refreshFace();
    });
    m_prefixes = new PrefixPopup(m_view->addressBox(), PrefixPopup::Click::Inserts, m_viewArea);
    m_dimensions = new QLabel;
    m_dimensions->setObjectName(QStringLiteral("lblDimensions"));
    right->addWidget(m_viewArea, 1);
    right->addWidget(m_dimensions);

    auto *switches = new QGridLayout;
    m_useLogo = new QCheckBox(QStringLiteral("Logo"));
    m_useReturn = new QCheckBox(QStringLiteral("Return"));
    m_useBarcode = new QCheckBox(QStringLiteral("Barcode"));
    connect(m_useLogo, &QCheckBox::toggled, this, [this](bool on) { setUsed(Element::Logo, on); });
    connect(m_useReturn, &QCheckBox::toggled, this, [this](bool on) { setUsed(Element::ReturnAddress, on); });
    connect(m_useBarcode, &QCheckBox::toggled, this, [this](bool on) { setUsed(Element::Barcode, on); });
    auto *checks = new QHBoxLayout;
    for (QCheckBox *box : {m_useLogo, m_useReturn, m_useBarcode})
        checks->addWidget(box);
    checks->addStretch(1);
    right->addLayout(checks);
    switches->setColumnStretch(0, 1);
    // Puts a caption in column 0 and the three alignment buttons in columns 1 to 3 of the given
    // row. The setter is copied into the click handlers because the parameter is gone by the time
    // a button is clicked.
    auto alignButtons = [&](int row, const QString &caption, std::function<void(LabelAlignment)> set) {
        switches->addWidget(new QLabel(caption), row, 0);
        const std::pair<const char *, LabelAlignment> kinds[] = {
            {"<<", LabelAlignment::Left}, {"<  >", LabelAlignment::Centred}, {">>", LabelAlignment::Right}};
        int column = 1;
        for (const auto &[text, alignment] : kinds) {
            auto *b = new QToolButton;
            b->setText(QString::fromLatin1(text));
            connect(b, &QToolButton::clicked, this, [set, alignment] { set(alignment); });
            switches->addWidget(b, row, column++);
        }
    };
    alignButtons(1, QStringLiteral("Return"), [this](LabelAlignment a) { setReturnAlignment(a); });
    alignButtons(2, QStringLiteral("Address"), [this](LabelAlignment a) { setAddressAlignment(a); });
    // Adds a font button and its size field for the return address or the address. The helper's
    // own references are used while the controls are built; the handlers keep returnAddress by
    // value.
    auto fontRow = [&](int row, const QString &caption, bool returnAddress) {
        switches->addWidget(button(caption, [this, returnAddress] { chooseFont(returnAddress); }), row, 0);
        auto *size = new QSpinBox;
        // Set before the signal is connected: a new spin box holds 0, so this range lifts it to 4,
        // which would otherwise call setFontSize() during construction.
        size->setRange(4, 60);
        connect(size, &QSpinBox::valueChanged, this,
                [this, returnAddress](int value) { setFontSize(returnAddress, value); });
        switches->addWidget(size, row, 1);
        return size;
    };
    m_returnSize = fontRow(3, QStringLiteral("Return Font"), true);
    m_addressSize = fontRow(4, QStringLiteral("Address Font"), false);
    right->addLayout(switches);

    auto *edits = new QHBoxLayout;
    edits->addWidget(button(QStringLiteral(" A&dd Prefix "), [this] {
        m_prefixes->showAt(QRect(m_view->geometry().bottomLeft(), QSize(200, 120)));
    }));
    edits->addWidget(button(QStringLiteral(" Pas&te "), [this] {
        // Paste replaces the whole address instead of inserting at the cursor.
        m_view->addressBox()->clear();
        m_view->addressBox()->setPlainText(QApplication::clipboard()->text());
    }));
    edits->addWidget(button(QStringLiteral(" Cop&y "),
                            [this] { QApplication::clipboard()->setText(m_view->addressBox()->toPlainText()); }));
    edits->addWidget(button(QStringLiteral(" Clea&r "), [this] { m_view->addressBox()->clear(); }));
    edits->addWidget(button(QStringLiteral("Fill Entire Sheet"), [this] { FillEntireSheetClick(); }));
    edits->addWidget(button(QStringLiteral("Clear Sheet"), [this] { ClearSheetClick(); }));
    right->addLayout(edits);

    columns->addLayout(left, 2);
    columns->addLayout(right, 3);
    setCentralWidget(scrollingContent(central));
}

// On success m_sheet exists, which layoutLabel(), refreshFace() and activate() test for and the
// label commands take for granted. A refusal returns before the sheet or m_working is touched.
// Columns and rows are multiplied as qint64, so large stored values cannot overflow an int and
// slip under the limit.
bool TNewLabelForm::prepare()
{
    const TLabelSettings &stored = m_labels.type(m_type);
    const qsizetype labels = BuildLabelPositions(stored).size();
    if (qint64(stored.Columns) * stored.Rows > kMaxLabelsPerSheet) {
        m_context.dialogs.inform(QStringLiteral("Too many labels"),
                                 QStringLiteral("Labels are limited to 80 labels per sheet."));
        return false;
    }
    if (labels == 0) {
        m_context.dialogs.inform(QStringLiteral("No labels"),
                                 QStringLiteral("This label sheet has no labels. Give it columns and rows with "
                                                "\"Configure new label Sheet\"."));
        return false;
    }
    m_sheet = std::make_unique<LabelSheetAssignment>(int(labels));
    showPaperSize(m_labels.paperOf(m_type));
    // A copy, so that edits stay in this window until saveLabel() writes them back. The logo,
    // captions and miniature below read m_working and so must follow this line.
    m_working = stored;
    loadStoredLogo();
    m_sheetCaption->setText(sizeCaption());
    m_miniature->build(m_working);
    m_startAt->setRange(1, int(std::max<qsizetype>(labels, 1)));
    syncControls();
    // Cleared last: from here on saveLabel() writes and takeStoredChanges() reacts, and both rely
    // on the sheet and the working copy being in place.
    m_firstActivation = false;
    return true;
}

QString TNewLabelForm::sizeCaption() const
{
    const int mode = m_context.settings.flag(ConfigFlag::MetricMode) ? 1 : 0;
    return labelButtonFace(m_type, m_working, mode == 1).caption;
}

void TNewLabelForm::syncControls()
{
    // The controls show the record; their own signals must not save it back.
    const bool first = std::exchange(m_firstActivation, true);
    // A changed tick calls setUsed(), which writes the same value into m_working and reaches
    // saveLabel(), where the raised flag stops it. The earlier flag value is put back afterwards,
    // so a call from prepare() leaves saving off.
    m_useLogo->setChecked(m_working.UseLogo);
    m_useReturn->setChecked(m_working.UseReturn);
    m_useBarcode->setChecked(m_working.UseBarcode);
    m_returnSize->setValue(m_working.ReturnFont.Size);
    m_addressSize->setValue(m_working.AddressFont.Size);
    m_firstActivation = first;
    // Needed even though the handlers lay the label out: a control whose value did not change
    // sends no signal, and setFontSize() returns early for an equal size.
    layoutLabel();
}

void TNewLabelForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    activate();
}

void TNewLabelForm::changeEvent(QEvent *event)
{
    // ActivationChange comes when the window loses activation as well as when it gains it; the
    // contents are brought up to date on gaining it.
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activate();
}

void TNewLabelForm::resizeEvent(QResizeEvent *event)
{
    // Resizes can come before prepare() has made a sheet; layoutLabel() then returns without doing
    // anything.
    QMainWindow::resizeEvent(event);
    layoutLabel();
}

// Brings the window up to date with what other windows may have changed: prefixes, return address,
// book and chosen entry. It runs on showing and again on activation, so repeating it must not
// disturb a typed address.
void TNewLabelForm::activate()
{
    if (!m_sheet)
        return;
    // Read again at each activation, so an edited prefix list shows without reopening the window;
    // the built-in list stands in when the read yields no list.
    m_prefixes->setPrefixes(ContentLists::shared(m_context).read(EditedList::Prefixes).value_or(builtinPrefixList()));
    m_resizingLogo = false;
    fillReturnBox();
    // What the user typed in the address box stays when the window only
    // comes back to the front: the list and the box are filled again when
    // the book or the entry chosen in the address book window changed.
    const std::size_t book = bookFingerprint();
    const QString key = m_services.book.selectedKey();
    if (!m_listShown || book != m_shownBook) {
        refillAddressList();
        m_shownBook = book;
        m_listShown = true;
        // Refilling puts the first entry in the address box. Forgetting the last key makes the
        // next step apply the chosen entry again, even if it is the same one as before.
        m_shownKey.clear();
    }
    // The entry chosen in the address book window shows here too.
    if (key != m_shownKey) {
        // Remembered even when no row carries the key, so the list is not searched again until the
        // choice changes. An empty key skips the search and leaves the address box as it is.
        m_shownKey = key;
        for (int row = 0; !key.isEmpty() && row < m_list->count(); ++row) {
            if (m_list->item(row)->data(kEntryKeyRole).toString() == key) {
                showEntry(row);
                break;
            }
        }
    }
    m_view->show();
}

std::size_t TNewLabelForm::bookFingerprint() const
{
    const TSortList &book = m_services.book.list();
    // The file name starts the hash and each entry is folded into the result so far, so entries
    // that change places alter it as well as edited text.
    std::size_t seed = qHash(book.fileName);
    // The stored lines themselves, no list built per entry: this runs at
    // every activation of the window.
    for (qsizetype i = 0; i < book.count(); ++i) {
        const AddressRecord &entry = book.record(i);
        seed = qHashMulti(seed, book.text(i), entry.fields[0], entry.fields[1], entry.fields[2], entry.fields[3],
                          entry.fields[4]);
    }
    return seed;
}

// Looks the stored return name up in the shared list and shows at most five of its lines. When the
// name yields no lines, the box keeps the text it has.
void TNewLabelForm::fillReturnBox()
{
    const QStringList lines = ReturnAddressList::shared(m_context).addressLinesFor(m_working.ReturnName);
    if (!lines.isEmpty())
        m_view->returnBox()->setPlainText(lines.mid(0, 5).join(u'\n'));
}

// Rebuilds the rows from the open book and shows the first entry, which replaces the text of the
// address box. An empty book leaves that box untouched.
void TNewLabelForm::refillAddressList()
{
    BusyCursor busy;
    // While this is false the Close and Exit menu items do nothing, so the window is not closed
    // from the menu in the middle of a refill.
    m_listReady = false;
    m_list->clear();
    const TSortList &book = m_services.book.list();
    for (qsizetype i = 0; i < book.count(); ++i) {
        auto *item = new QListWidgetItem(book.record(i).fields[0]);
        // The row shows just the first field, which two entries may share; the stored line is kept
        // as the key to find the entry again.
        item->setData(kEntryKeyRole, book.text(i));
        m_list->addItem(item);
    }
    m_listReady = true;
    if (m_list->count() > 0)
        showEntry(0);
    // With the name selected, the next typed letter replaces it and starts a new search.
    m_search->selectAll();
    if (isVisible())
        m_search->setFocus();
}

// Makes a row current and copies its name to the search field and its address, up to five lines,
// to the address box. Setting that box also refreshes the barcode and the face through
// textChanged. Rows out of range are ignored.
void TNewLabelForm::showEntry(int row)
{
    if (row < 0 || row >= m_list->count())
        return;
    m_list->setCurrentRow(row);
    m_search->setText(m_list->item(row)->text());
    const TSortList &book = m_services.book.list();
    // Found by key because the book may have changed since the list was filled. If the key is
    // gone, the address box keeps its text.
    const qsizetype index = book.indexOfKey(m_list->item(row)->data(kEntryKeyRole).toString());
    if (index >= 0)
        m_view->addressBox()->setPlainText(book.record(index).addressText().mid(0, 5).join(u'\n'));
}

// Shows the first row from the top that matches the typed text. Without a match the list and the
// address box stay as they are.
void TNewLabelForm::typeAhead(const QString &text)
{
    for (int row = 0; row < m_list->count(); ++row) {
        if (beginsWithTyped(m_list->item(row)->text(), text)) {
            showEntry(row);
            // showEntry() has just put the full name here. The typed letters go back, so that
            // after "Sm" has found "Smith" the next key still extends "Sm".
            m_search->setText(text);
            return;
        }
    }
}

bool TNewLabelForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
        m_list->setFocus();
        // The key is used up here; the field does not get to see it.
        return true;
    }
    if (watched == m_search && event->type() == QEvent::MouseButtonRelease)
        m_search->selectAll();
    // The label is laid out for the view's own size once the window's
    // layout has given it one, and again at every change.
    if (watched == m_viewArea && event->type() == QEvent::Resize)
        layoutLabel();
    return QMainWindow::eventFilter(watched, event);
}

QStringList TNewLabelForm::boxLines() const
{
    const QString text = m_view->addressBox()->toPlainText();
    // Splitting an empty string would give one empty line. An empty box must give no lines
    // instead, while "A\nB" gives two.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// Places the boxes of the view for m_working and the room in the panel, then draws the face. The
// order matters: refreshFace() takes its resolution from the scale that layoutFor() has set.
void TNewLabelForm::layoutLabel()
{
    if (!m_sheet)
        return;
    const double ppi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    m_view->layoutFor(m_working, ppi, m_viewArea->size());
    // The menu item does not exist until buildMenus() has run, hence the null test.
    m_view->setOutlined(m_outlines && m_outlines->isChecked());
    m_dimensions->setText(labelDimensionsCaption(m_working, m_context.settings.flag(ConfigFlag::MetricMode)));
    refreshFace();
}

// Renders at the view's inch, its zoom and the screen's pixel ratio multiplied together: 96 x 2 x
// 1.5 asks for 288 dots per inch. Nothing is drawn before there is a sheet and a view with some
// width.
void TNewLabelForm::refreshFace()
{
    if (!m_sheet || m_view->width() <= 0)
        return;
    // The label as the print engine draws it, at the view's own pixels.
    const double dotsPerInch = m_view->pixelsPerInch() * m_view->scale() * m_view->devicePixelRatioF();
    // A logo that failed to load shows as the built-in one, as it was loaded.
    QImage face =
        renderLabelFace(m_working, shownContent(), printOptions(), boxLines(), m_addressAlignment, dotsPerInch);
    // Tells Qt that the image already holds device pixels; without it a ratio of 1.5 would show
    // the face one and a half times too large.
    face.setDevicePixelRatio(m_view->devicePixelRatioF());
    m_view->setFace(face);
}

// Stores the working copy in the shared record and then saves the records. If the saved signal
// comes back to this window, takeStoredChanges() finds both equal and stops.
void TNewLabelForm::saveLabel()
{
    if (m_firstActivation)
        return;
    m_labels.type(m_type) = m_working;
    m_labels.SaveLabelData();
}

void TNewLabelForm::loadStoredLogo()
{
    // The built-in picture is loaded first, so it remains when the stored file is missing or
    // fails. A missing file is passed over quietly; one that exists but cannot be read is reported
    // and kept in m_logoProblem.
    m_logoPicture = loadLogoPicture(QString());
    m_logoProblem.clear();
    if (!m_working.LogoFile.isEmpty() && QFileInfo::exists(m_working.LogoFile)) {
        try {
            m_logoPicture = loadLogoPicture(m_working.LogoFile);
        } catch (const PrintError &error) {
            m_logoProblem = error.message();
            m_context.dialogs.show({QStringLiteral("Logo"), m_logoProblem, DialogIcon::Warning, DialogButtons::Ok});
        }
    }
    m_view->setLogoPicture(QPixmap::fromImage(m_logoPicture));
}

void TNewLabelForm::takeStoredChanges()
{
    if (m_firstActivation)
        return;
    // Done before the comparison because the paper is stored apart from the settings record: a
    // change of paper alone leaves the records equal.
    showPaperSize(m_labels.paperOf(m_type));
    if (m_labels.type(m_type) == m_working)
        return;
    const TLabelSettings &stored = m_labels.type(m_type);
    const qsizetype labels = BuildLabelPositions(stored).size();
    // With an unchanged number of labels the placed addresses are kept. Going from 24 labels to
    // 30, for example, starts an empty sheet.
    if (labels != m_sheet->labels()) {
        // The sheet itself was redefined: the labels placed on the old one
        // have no place on it.
        m_sheet = std::make_unique<LabelSheetAssignment>(int(std::max<qsizetype>(labels, 1)));
    }
    m_working = stored;
    loadStoredLogo();
    m_sheetCaption->setText(sizeCaption());
    m_miniature->build(m_working);
    m_startAt->setRange(1, std::max(1, m_miniature->labels()));
    // Said outright because the field sends no signal when its value stays the same, and the
    // miniature has just been built anew.
    m_miniature->setStartAt(m_startAt->value());
    showPlacements();
    syncControls();
}

void TNewLabelForm::showPlacements()
{
    // The miniature is drawn anew for a changed layout; the addresses placed
    // on the sheet stay where they were.
    const QList<QStringList> addresses = m_sheet->addresses();
    // Labels count from 1 and the plan from 0, so label 3 reads plan()[2]. Its entry is an index
    // into the addresses, negative for a label without one. The smaller count keeps both the sheet
    // and the miniature in range.
    for (int n = 1; n <= std::min(m_sheet->labels(), m_miniature->labels()); ++n) {
        const int entry = m_sheet->plan()[std::size_t(n - 1)].entry;
        if (entry >= 0)
            m_miniature->show(n, labelShortText(addresses.value(entry).value(0), m_working.LabelWidth));
    }
}

// Places the address box's lines with the alignment in force now, and shows the first line on the
// miniature. lines.value(0) gives an empty text when the box is empty.
void TNewLabelForm::assignLabel(int n)
{
    const QStringList lines = boxLines();
    m_sheet->assign(n, lines, m_addressAlignment);
    m_miniature->show(n, labelShortText(lines.value(0), m_working.LabelWidth));
    m_placedNotPrinted = true;
}

void TNewLabelForm::clearLabel(int n)
{
    // m_placedNotPrinted stays set, since other labels may still hold addresses; closeEvent()
    // looks at the plan as well.
    m_sheet->clearLabel(n);
    m_miniature->show(n, QString());
}

void TNewLabelForm::FillEntireSheetClick()
{
    const QStringList lines = boxLines();
    const QString text = labelShortText(lines.value(0), m_working.LabelWidth);
    // fill() returns the labels it took, and just those are redrawn. Setting the flag inside the
    // loop means that a fill which takes none does not make the window ask on closing.
    for (int n : m_sheet->fill(lines, m_addressAlignment)) {
        m_miniature->show(n, text);
        m_placedNotPrinted = true;
    }
}

void TNewLabelForm::ClearSheetClick()
{
    m_sheet->clear();
    for (int n = 1; n <= m_miniature->labels(); ++n)
        m_miniature->show(n, QString());
    m_placedNotPrinted = false;
}

void TNewLabelForm::closeEvent(QCloseEvent *event)
{
    // Addresses placed on the sheet and not printed are the user's work: the
    // window asks before they go (Yes prints them, No drops them, Cancel stays).
    const bool placed = m_sheet && std::any_of(m_sheet->plan().begin(), m_sheet->plan().end(),
                                               [](const SheetSlot &slot) { return slot.entry >= 0; });
    // Both tests are needed: after printing, the plan can still hold addresses, and after labels
    // are cleared one by one the flag can still be set.
    if (placed && m_placedNotPrinted) {
        const DialogAnswer answer = m_context.dialogs.show(
            {QStringLiteral("Print the sheet?"),
             QStringLiteral("Addresses are placed on this sheet and have not been printed.\n\nPrint them before the "
                            "window closes?"),
             DialogIcon::Question, DialogButtons::YesNoCancel});
        if (answer == DialogAnswer::Yes)
            PrintClick();
        // A Yes that leaves the flag set means the sheet did not get printed, so the window stays
        // open just as for Cancel.
        if (answer == DialogAnswer::Cancel || answer == DialogAnswer::Closed
            || (answer == DialogAnswer::Yes && m_placedNotPrinted)) {
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

} // namespace envelopia
