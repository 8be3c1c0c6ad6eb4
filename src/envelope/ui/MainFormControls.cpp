// The main window's controls: the slot buttons, the envelope area, the
// check boxes, note box and copies, and the command buttons.
#include "envelope/ui/MainForm.h"
#include "addressbook/AddressBookFile.h"
#include "addressbook/ReturnAddresses.h"
#include "addressbook/ui/NoDBFform.h"
#include "core/ui/NoticeWindow.h"
#include "common/FileError.h"
#include "contentlists/BuiltinLists.h"
#include "contentlists/ListFiles.h"
#include "contentlists/ui/PrefixPopup.h"
#include "core/AppContext.h"
#include "core/WindowPlacement.h"
#include "common/AddressText.h"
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
#include "platform/ui/ScrollingContent.h"
#include "platform/ui/BlueGradient.h"
#include "platform/ui/HintSwitch.h"
#include "platform/ReportErrors.h"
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
    // Paints over the full rect(), not just the part being redrawn, so the bands keep their place
    // in a partial repaint.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintBlueGradient(painter, rect());
    }
};

// Indexed from 0 while slots count from 1: entry 0 belongs to slot 1, entry 3 to slot 4.
// buildControls reads kSlotCount entries.
constexpr const char *kSlotButtonNames[4] = {"BusinessCMD", "PersonalCMD", "CatalogCMD", "CardCMD"};

} // namespace

// Builds three columns: slot buttons, then the envelope area above the bottom panel, then the
// command buttons. Widgets are made without a parent and get one when a layout takes them in. The
// view must exist before the mover, the prefix popup and the handlers that use its boxes. Changes
// made in the controls go through saveSlotChange into the current slot, and the handlers then
// update the part of the view concerned.
void TMainForm::buildControls()
{
    auto *central = new QWidget;
    // The controls keep the room their layout needs (a note box never runs
    // under the copies box); on a screen smaller than that the window fits
    // the screen and its content scrolls.
    setCentralWidget(scrollingContent(central));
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
        // `i` is captured by value, so each button keeps its own number; i = 0 selects slot 1.
        connect(button, &QToolButton::clicked, this, [this, i] { SelectSlot(i + 1); });
        m_slotButtons[i] = button;
        slotLayout->addWidget(button);
    }
    // Takes up the spare height, so the buttons stay together at the top.
    slotLayout->addStretch();
    root->addWidget(slotPanel);

    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    // The only column with a stretch factor: extra window width goes to the envelope, not to the
    // buttons beside it.
    root->addLayout(right, 1);
    // Added to the window here to fix its place at the right edge; its buttons follow at the end
    // of the method.
    auto *commands = new QWidget;
    commands->setObjectName(QStringLiteral("pnlCommands"));
    auto *commandLayout = new QVBoxLayout(commands);
    root->addWidget(commands);

    m_envelopeArea = new GradientArea;
    m_envelopeArea->setObjectName(QStringLiteral("pnlEnvArea"));
    m_envelopeArea->setMinimumSize(200, 120);
    m_view = new EnvelopeView(m_envelopeArea);
    m_mover = new EnvelopeItemMover(*m_view, this);
    // The frame's change goes into the slot's stored design at once.
    connect(m_mover, &EnvelopeItemMover::moved, this, [this](EnvelopeItem item, double right, double down) {
        // `right` is the handler's own parameter here, hiding the layout of that name. Both values
        // are added to the stored position, so they are distances and not places.
        saveSlotChange([&](TEnvelopeSettings &r) { addToItemPosition(r, item, right, down); });
    });
    connect(m_mover, &EnvelopeItemMover::logoResized, this, [this](double wider, double higher) {
        saveSlotChange([&](TEnvelopeSettings &r) { addToLogoSize(r, wider, higher); });
    });
    right->addWidget(m_envelopeArea, 1);
    m_titles = new PrefixPopup(m_view->addressMemo(), PrefixPopup::Click::Inserts, m_view);
    m_titles->setObjectName(QStringLiteral("lbTitles"));

    m_view->addressMemo()->installEventFilter(this);
    m_view->returnMemo()->installEventFilter(this);
    // Fires for changes made by code as well as by typing, so pasted addresses and those shown
    // during a batch also get their box fitted. isVisible() is false while the window itself is
    // hidden, so the barcode isn't refreshed then.
    connect(m_view->addressMemo(), &QTextEdit::textChanged, this, [this] {
        m_view->fitTextBox(m_view->addressMemo());
        if (m_view->barcode()->isVisible())
            refreshBarcode();
    });
    connect(m_view->returnMemo(), &QTextEdit::textChanged, this, [this] { m_view->fitTextBox(m_view->returnMemo()); });
    // Stores the note however it got into the edit: typed there, chosen in the note box or emptied
    // by Clear. m_applying holds this back, so that a text set while it is true isn't saved to the
    // slot.
    connect(m_view->noteEdit(), &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_applying)
            return;
        // The record takes the text fitted to its capacity; the edit is not changed here.
        saveSlotChange([&](TEnvelopeSettings &r) { r.NoteText = fittedToSlot(text, TEnvelopeSettings::NoteTextCapacity, TextForm::MarkedSlot); });
    });

    // Bottom panel: check boxes, note, copies and the commands.
    auto *bottom = new QWidget;
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *bottomLayout = new QHBoxLayout(bottom);
    // Makes a check box, gives it its name and hint and appends it to the bottom panel, so the
    // order of the calls is the order on screen.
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
    // These three boxes use clicked, which a setChecked from code doesn't emit. Showing a slot's
    // record can therefore set the ticks without writing them back.
    connect(m_useLogo, &QCheckBox::clicked, this, [this](bool on) {
        saveSlotChange([on](TEnvelopeSettings &r) { r.UseLogo = on; });
        // The record is stored first, because the view is then set from it.
        applyRecordToView();
    });
    connect(m_useReturn, &QCheckBox::clicked, this, [this](bool on) {
        saveSlotChange([on](TEnvelopeSettings &r) { r.UseReturn = on; });
        // The return text stays in its box; the cover only hides it, so ticking again brings it
        // back.
        m_view->returnCover()->setVisible(!on);
    });
    connect(m_useBarcode, &QCheckBox::clicked, this, [this](bool on) {
        saveSlotChange([on](TEnvelopeSettings &r) { r.UseBarcode = on; });
        // Shown before it is refreshed: address changes made while the barcode was hidden may not
        // have reached it.
        m_view->barcode()->setVisible(on);
        if (on)
            refreshBarcode();
    });

    m_noteBox = new QComboBox;
    m_noteBox->setObjectName(QStringLiteral("NoteBox"));
    m_noteBox->setEditable(true);
    // Uses the same capacity and form as the stored note, so the box and the record limit a text
    // alike.
    keepSlotText(m_noteBox, TEnvelopeSettings::NoteTextCapacity, TextForm::MarkedSlot);
    m_noteBox->setMaxVisibleItems(12);
    // Pressing Enter on a typed note doesn't add it to the list.
    m_noteBox->setInsertPolicy(QComboBox::NoInsert);
    m_noteBox->setMinimumWidth(120);
    setHint(m_noteBox, QStringLiteral("Choose or type~a note for the envelope"));
    // Sent when the user picks an entry, not when code fills the list or changes the current
    // entry.
    connect(m_noteBox, &QComboBox::textActivated, this, &TMainForm::noteChosen);
    // textEdited reports typing only, so a text set by code doesn't overwrite the note. Typing the
    // "no note" wording leaves the note as it was, whereas picking that entry empties it.
    connect(m_noteBox->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!isNoNote(text))
            m_view->noteEdit()->setText(text);
    });
    bottomLayout->addWidget(m_noteBox);

    m_copies = new QSpinBox;
    m_copies->setObjectName(QStringLiteral("SpinCopies"));
    // The spin box keeps its value within this range, so a print request asks for 1 to 1000
    // copies.
    m_copies->setRange(1, 1000);
    m_copies->setValue(1);
    setHint(m_copies, QStringLiteral("Copies to print"));
    bottomLayout->addWidget(m_copies);

    // Makes a command button and appends it to the right-hand column in call order. `handler`
    // takes no argument; the checked state that clicked sends is dropped.
    auto button = [&](const char *name, const char *caption, auto handler, bool enabled = true) {
        auto *b = new QPushButton(QString::fromLatin1(caption));
        b->setObjectName(QLatin1String(name));
        b->setEnabled(enabled);
        connect(b, &QPushButton::clicked, this, handler);
        commandLayout->addWidget(b);
        return b;
    };
    // The letter after "&" is the button's Alt key: E here, B for Labels, X for Exit. The seven
    // letters differ, and a new button needs one that isn't taken.
    button("PrintCMD", "Print &Env", [this] { PrintCMDClick(); });
    button("PasteCMD", " &Paste ", [this] { PasteCMDClick(); });
    button("ClearCMD", "&Clear", [this] { ClearCMDClick(); });
    button("AddressCMD", " &Addresses ", [this] { AddressCMDClick(); });
    // The window only announces the wish; opening the label window is up to whoever is connected
    // to the signal.
    button("LabelsCMD", " La&bels ", [this] { emit labelsRequested(); });
    button("WriteCMD", " &Write Letter ", [this] { WriteLetterClick(); });
    // Pushes Exit to the bottom, away from the other commands.
    commandLayout->addStretch();
    // Goes through closeEvent, as closing the window by its frame does.
    button("CloseCMD", " E&xit ", [this] { close(); });
    // Added after the envelope area and without stretch, so it sits below and extra height goes to
    // the envelope.
    right->addWidget(bottom);
}

} // namespace envelopia
