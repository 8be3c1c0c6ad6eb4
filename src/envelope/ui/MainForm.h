#pragma once
// TMainForm: the program's main window and its only permanent window. It
// shows the current envelope to scale, takes the delivery address and
// carries every command of the program.
#include "addressbook/AddressRecord.h"
#include "addressbook/ReturnAddressList.h"
#include "core/LetterWriterBinding.h"
#include "envelope/EnvelopeData.h"
#include "envelope/EnvelopeItems.h"
#include "envelope/EnvelopePrintCommand.h"

#include <QMainWindow>
#include <QMap>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace envelopia {

struct AppContext;
class EnvelopeView;
class PrefixPopup;
class HintSwitch;
class TNoDBFform;
class DefaultPrinter;
class TEnvLayoutObj;
class EnvelopeItemMover;
class PrintCanvas;
class PrinterPrintCanvas;
class PrinterService;
class TStorePrn;
enum class ConfigFlag;
enum class EditedList;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // `canvas` is the printer to print on; without one the system's default
    // printer is used.
    // `printers` is the printer service of that printer; without a canvas
    // both come from the system's default printer.
    explicit TMainForm(AppContext &context, PrintCanvas *canvas = nullptr, PrinterService *printers = nullptr,
                       QWidget *parent = nullptr);
    ~TMainForm() override;

    // The product name in capitals; the book name is added after it.
    static QString baseCaption() { return QStringLiteral("ENVELOPIA"); }
    void refreshCaption();

    // Commands, named as the window's controls and menu items.
    void PrintCMDClick();
    void PasteCMDClick();
    void ClearCMDClick();
    void SelectSlot(int slot);
    void openFeedMethods();
    void openFeedAdjustments();
    void editList(EditedList list);
    // The list as its file holds it now (after a change in any window).
    void showList(EditedList list);
    void handleDroppedFiles(const QStringList &files);
    // The envelopes of a list drawn by the print engine, with Print.
    void previewAddressList(const QList<QStringList> &addresses, bool offerFeedWindow = false);
    void AddressCMDClick();
    // One envelope per address; a list picked by hand offers the feed
    // window first when no feed method is chosen.
    void printAddressList(const QList<QStringList> &addresses, bool offerFeedWindow = false);
    // The status line after a print: what went where.
    void showPrinted(int envelopes);
    PrintCanvas &printCanvas() const { return *m_canvas; }
    // The current printer's service; none without a printer.
    PrinterService *printers() const { return m_printers; }
    TNoDBFform *addressBook() const { return m_book; }

    EnvelopeData &envelopes() { return m_envelopes; }
    EnvelopeView *view() const { return m_view; }
    EnvelopeItemMover *mover() const { return m_mover; }
    QSpinBox *copies() const { return m_copies; }
    QComboBox *noteBox() const { return m_noteBox; }
    PrefixPopup *prefixPopup() const { return m_titles; }
    QAction *action(const QString &objectName) const;
    bool hintsShown() const;

signals:
    // Once, when the window first shows (the splash window closes then).
    void firstShown();
    // "Fonts", "Configure new label Sheet", "Adjust Label Text": the windows
    // belong with the label sheets.
    void fontsRequested();
    // " Labels": the label window.
    void labelsRequested();
    void configureLabelSheetRequested();
    void adjustLabelTextRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Start-up, in this order, and the window's own state.
    void buildWindow();
    void readConfiguration();
    void loadEnvelopes();
    void createAddressBookWindow();
    // The printer the program starts with: run once the program's own
    // printer is made (after the first paint, or at a print before that),
    // or at once for a printer handed in.
    void setUpPrinterAtStart();
    void useDefaultPrinter();
    void recordStartupPrinterSettings();
    void applyStoredPaperSource();
    void buildControls();
    void buildMenus();
    void buildFileMenu();
    void buildConfigureMenu();
    void buildFeedMenu();
    void buildMoveMenu();
    void buildLayoutsMenu();
    void buildHelpMenu();
    void buildPopupMenus();
    void loadLists();
    void keepShownReturnAddresses(const QString &shown);
    void fitNoteList();
    void loadReturnList();
    void applyStartPlacement();
    void restorePlacement();
    void savePlacement();
    void activate();

    // The view.
    void applyRecordToView();
    void layoutView();
    void showReturnLines();
    void markSlotButton();
    void refreshSlotButtons();
    // The picture of the slot's size, as the slot button and the printer
    // envelope settings rows show it.
    QImage slotButtonPicture(int slot) const;
    void refreshBarcode();
    void syncFlagActions();

    // Changes to the current slot.
    void saveSlotChange(const std::function<void(TEnvelopeSettings &)> &change);
    void chooseItemFont(TFontSpec TEnvelopeSettings::*font);
    void setFlag(ConfigFlag flag, bool on);
    void setMetricMode(bool metric);
    void toggleCentred();
    void togglePrefixList();
    void convertAddress(QString (*rule)(const QString &));
    void noteChosen(const QString &item);
    // The letter writer with the envelope's addresses: a new letter (mode 0,
    // `text` the e-mail address) or a document (mode 2, `text` its path).
    void startLetter(unsigned char mode, const QString &text);
    void showAbout();
    void chooseDefaultPrinter();
    // "&Select Another Return Address": the return-address window for the
    // current slot; the name chosen there becomes the slot's.
    void chooseReturnAddress();
    // "Select &New Logo": the logo window for the current slot.
    void chooseLogo();
    // "Where are my Files?": the book, or the data and configuration files.
    void showAddressBookLocation();
    void showDataLocations();
    void showLocations(const QString &heading, const QStringList &paths, bool searchShown);
    // The record's logo picture file; the data folder's dove when it names none.
    QString logoFileOf(const TEnvelopeSettings &record) const;
    void runStartChoice();
    void useAddress(const QString &text);
    EnvelopePrintRequest printRequest() const;
    EnvelopePrintServices printServices(OverflowWarning &warning, std::function<void()> openFeedWindow);

    QAction *addCommand(QMenu *menu, const QString &caption, const QString &name,
                        const std::function<void()> &command, bool enabled = true);
    QAction *addFlagItem(QMenu *menu, const QString &caption, const QString &name, ConfigFlag flag);
    // A move of an item; EnvelopeItem::None resizes the logo.
    QAction *addMoveItem(QMenu *menu, const char *caption, const char *name, EnvelopeItem item);
    QAction *addOutlineItem(QMenu *menu, const QString &name);
    void restoreDefaultPositions();
public:
    // The system's page setup for the current printer.
    void printerSetup();
    // Dragging or typed measurements: true for the measurements.
    bool askHowToArrange();
    // The current envelope's stored record becomes the working one and is
    // shown (after its fonts were changed elsewhere).
    void showStoredSlot();
    // "Configure New Envelope" and "Change Envelope Name".
    void ConfigureNewEnvelopeClick();
    void ChangeEnvelopeNameClick();
    // " Write Letter ": a new letter to the envelope's address.
    void WriteLetterClick();
    const LetterWriterBinding &letterWriter() const { return m_letterWriter; }
    // Loads the letter writer library unless it is loaded (done after the
    // window first shows, and before the first letter).
    void ensureLetterWriter();
    // "Adjust Envelope Text": the question, then the margins window.
    void AdjustEnvelopeTextClick();
    // The Layouts menu.
    void SaveCurrentLayoutClick();
    void LoadLayoutClick();
private:
    void setHint(QWidget *widget, const QString &hint);

    AppContext &m_context;
    EnvelopeData &m_envelopes;
    std::unique_ptr<PrinterPrintCanvas> m_ownCanvas;
    PrintCanvas *m_canvas;
    std::unique_ptr<PrinterService> m_ownPrinters;
    PrinterService *m_printers = nullptr;
    std::unique_ptr<DefaultPrinter> m_defaultPrinter;
    std::unique_ptr<TStorePrn> m_store;
    LetterWriterBinding m_letterWriter;
    ReturnAddressList &m_returnList;
    QString m_returnName;
    // The layout last saved or loaded, for the whole run.
    std::unique_ptr<TEnvLayoutObj> m_layout;

    EnvelopeView *m_view = nullptr;
    EnvelopeItemMover *m_mover = nullptr;
    QWidget *m_envelopeArea = nullptr;
    QToolButton *m_slotButtons[4] = {};
    QCheckBox *m_useLogo = nullptr;
    QCheckBox *m_useReturn = nullptr;
    QCheckBox *m_useBarcode = nullptr;
    QComboBox *m_noteBox = nullptr;
    QSpinBox *m_copies = nullptr;
    PrefixPopup *m_titles = nullptr;
    QMap<ConfigFlag, QList<QAction *>> m_flagActions;
    QList<QAction *> m_centreActions;
    QList<QAction *> m_outlineActions;
    QAction *m_usaSizes = nullptr;
    QAction *m_metricSizes = nullptr;
    HintSwitch *m_hints = nullptr;
    TNoDBFform *m_book = nullptr;
    bool m_shown = false;
    bool m_activated = false;
    bool m_applying = false;
};

} // namespace envelopia
