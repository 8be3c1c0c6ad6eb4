#pragma once
// TNewLabelForm ("Print Labels"): the open address book beside a miniature
// of the sheet, and one label at screen scale whose contents are edited,
// re-fonted and moved; it prints the sheet, the whole book, a picked list
// or a test sheet. Every change of the label's design is saved at once.
#include "labels/LabelData.h"
#include "labels/LabelLayouts.h"
#include "labels/LabelPrinter.h"
#include "labels/LabelSheetAssignment.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTextEdit;

namespace envelopia {

struct AppContext;
class LabelView;
class PrefixPopup;
class PrintCanvas;
class PrinterService;
class SheetMiniatureView;
class TMyStretchMove;
class TNoDBFform;

class TNewLabelForm : public QMainWindow {
    Q_OBJECT
public:
    struct Services {
        TNoDBFform &book;
        PrintCanvas &canvas;
        PrinterService *printers = nullptr;
        std::function<void()> printerSetup;
    };
    enum class Element { None, ReturnAddress, Address, Logo, Barcode };

    TNewLabelForm(AppContext &context, Services services, int type, QWidget *parent = nullptr);
    ~TNewLabelForm() override;

    // The first activation's sheet: false (after "Too many labels") when the
    // type has more labels than a sheet may hold; the window is not shown.
    bool prepare();

    // Commands, named as the window's controls and menu items.
    void PrintClick();
    void PrintAllClick();
    void PrintEditedListClick();
    // The sheets the list commands would print, drawn by the print engine,
    // with Print from the preview.
    void PreviewAllClick();
    void PreviewEditedListClick();
    void PrintTestSheetClick();
    void FillEntireSheetClick();
    void ClearSheetClick();
    void assignLabel(int n);
    void clearLabel(int n);
    void chooseFont(bool returnAddress);
    void setFontSize(bool returnAddress, int size);
    void setUsed(Element element, bool on);
    void setReturnAlignment(LabelAlignment alignment);
    void setAddressAlignment(LabelAlignment alignment);
    void ChooseReturnClick();
    void ChooseLogoClick();
    void SearchClick();
    void startMove(Element element);
    void startResizeLogo();
    void RestoreDefaultPositionsClick();
    void SaveLayoutClick();
    void LoadLayoutClick();
    void RestoreDefaultsClick();
    void setPaperSize(int code);
    // Keeps the choice for the rest of the run.
    void showPaperSize(int code);
    void showEntry(int row);

    int type() const { return m_type; }
    const TLabelSettings &working() const { return m_working; }
    const LabelSheetAssignment &sheet() const { return *m_sheet; }
    int paperSize() const { return m_paperSize; }
    LabelView *view() const { return m_view; }
    SheetMiniatureView *miniature() const { return m_miniature; }
    QSpinBox *startAtField() const { return m_startAt; }
    QListWidget *addressList() const { return m_list; }
    QLineEdit *searchField() const { return m_search; }
    QTextEdit *addressBox() const;
    QTextEdit *returnBox() const;
    QLabel *dimensionsCaption() const { return m_dimensions; }
    TMyStretchMove *mover() const { return m_mover; }
    QAction *action(const QString &objectName) const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void buildPopupMenus(
        const std::function<QAction *(QMenu *, const char *, const char *, std::function<void()>)> &item);
    void activate();
    // The view's picture of the label, drawn by the print engine.
    void refreshFace();
    // Changes whenever the book's name or any entry's key or lines change.
    std::size_t bookFingerprint() const;
    void layoutLabel();
    void saveLabel();
    // Another window saved the label records: this type's as stored now.
    void takeStoredChanges();
    void fillReturnBox();
    void refillAddressList();
    void typeAhead(const QString &text);
    QStringList boxLines() const;
    void showPlacements();
    void commitMove();
    void finishMove();
    // What the sheet prints besides the addresses; throws PrintError when
    // the type's logo could not be read.
    LabelSheetContent sheetContent() const;
    // The same, a logo that could not be read shown as the built-in one.
    LabelSheetContent shownContent() const;
    LabelPrintOptions printOptions() const;
    // With the Intelligent Mail barcode: says what its settings lack before
    // a job, and keeps the next serial number after it.
    void explainBarcode(const LabelPrintOptions &options);
    void keepSerials(const LabelJob &job);
    bool confirmPrintAll(int entries, const QString &source, const QString &title);
    // Said before the print dialog: addresses that would land off their
    // labels, with the choice to print them all the same.
    bool labelsFitOrPrintAnyway(const QList<QStringList> &addresses);
    void printWholeBook();
    QList<QStringList> bookAddresses() const;
    // The picker of the edited list; nothing when the user backed out.
    std::optional<QList<QStringList>> pickAddresses();
    void printPicked(const QList<QStringList> &addresses);
    void preview(const QList<QStringList> &addresses, const QString &title, const std::function<void()> &print);
    void printList(LabelJob &job, const QList<QStringList> &addresses);
    // A list of addresses on sheet after sheet: the job set up, printed with
    // the progress panel, the bar code's serials kept.
    void printAddresses(const QList<QStringList> &addresses);
    // The status line after a print: what went where.
    void showPrinted(int sheets);
    void printEditedList();
    // The stored logo, or the dove when it is gone or cannot be read (said
    // through the dialog seam).
    void loadStoredLogo();
    void syncControls();
    QString sizeCaption() const;
    // "<height> x <width> Labels" for the return-address and logo windows.
    QString sizeCaptionForWindows() const;

    AppContext &m_context;
    Services m_services;
    int m_type;
    LabelData &m_labels;
    TLabelSettings m_working;
    std::unique_ptr<LabelSheetAssignment> m_sheet;
    TLabelLayoutObj m_layout;
    QImage m_logoPicture;
    // Why the stored logo could not be read: printing it stops with this.
    QString m_logoProblem;
    int m_paperSize = 1;
    LabelAlignment m_addressAlignment = LabelAlignment::Left;
    LabelAlignment m_returnAlignment = LabelAlignment::Left;
    QSpinBox *m_startAt = nullptr;
    bool m_firstActivation = true;
    // The book and chosen entry the list and address box were last filled from.
    bool m_listShown = false;
    std::size_t m_shownBook = 0;
    QString m_shownKey;
    bool m_listReady = true;
    // Addresses were placed on the sheet since it was last printed or cleared.
    bool m_placedNotPrinted = false;
    Element m_moving = Element::None;
    bool m_resizingLogo = false;
    std::array<QPoint, 4> m_startPositions{};
    QSize m_logoStartSize;

    QListWidget *m_list = nullptr;
    QLineEdit *m_search = nullptr;
    SheetMiniatureView *m_miniature = nullptr;
    QLabel *m_sheetCaption = nullptr;
    QWidget *m_viewArea = nullptr;
    LabelView *m_view = nullptr;
    QLabel *m_dimensions = nullptr;
    QCheckBox *m_useLogo = nullptr;
    QCheckBox *m_useReturn = nullptr;
    QCheckBox *m_useBarcode = nullptr;
    QSpinBox *m_returnSize = nullptr;
    QSpinBox *m_addressSize = nullptr;
    PrefixPopup *m_prefixes = nullptr;
    TMyStretchMove *m_mover = nullptr;
    QList<QAction *> m_paperItems;
    QAction *m_outlines = nullptr;
    QAction *m_smallBarcodes = nullptr;
};

} // namespace envelopia
