// The label window's print commands: the sheet as placed, the whole book,
// an edited list and the outlined test sheet, each checked before the print
// dialog and reported on the status line after.
#include "labels/ui/NewLabelForm.h"

#include "addressbook/SortList.h"
#include "addressbook/ui/NoDBFform.h"
#include "core/AppContext.h"
#include "printing/PrintHelpers.h"
#include "envelope/ui/TextOverflowForm.h"
#include "exchange/ui/PrintEditedListForm.h"
#include "labels/LabelFit.h"
#include "labels/LabelListPreview.h"
#include "printing/ui/PrintPreviewWindow.h"
#include "labels/LabelPrintSetup.h"
#include "labels/ui/LabelView.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"
#include "platform/PrintCanvas.h"
#include "platform/ReportErrors.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextEdit>

namespace envelopia {

// Used wherever labels are printed, checked or previewed. It refuses with a PrintError when the
// layout wants a logo that could not be used, so callers must run inside reportCommandErrors or an
// equivalent. shownContent gives the same content without that check.
LabelSheetContent TNewLabelForm::sheetContent() const
{
    if (m_working.UseLogo && !m_logoProblem.isEmpty())
        throw PrintError(m_logoProblem);
    return shownContent();
}

LabelSheetContent TNewLabelForm::shownContent() const
{
    LabelSheetContent content;
    const QString returnText = m_view->returnBox()->toPlainText();
    // Splitting an empty text gives a list with one empty line, not an empty list, so an empty
    // return box is turned into no lines here.
    content.returnLines = returnText.isEmpty() ? QStringList() : returnText.split(u'\n');
    content.returnAlignment = m_returnAlignment;
    content.logo = m_logoPicture;
    // value(0) yields an empty string when the box has no lines, where indexing would read past
    // the end.
    content.firstDeliveryLine = boxLines().value(0);
    return content;
}

// The settings supply the options for this label type; the paper size held by the window then
// replaces theirs.
LabelPrintOptions TNewLabelForm::printOptions() const
{
    LabelPrintOptions options = labelPrintOptions(m_type, m_context.settings);
    options.paperSize = m_paperSize;
    return options;
}

// Only tells the user about the problem and never stops the job. It stays silent unless the
// Intelligent Mail code is the chosen kind and this layout prints a bar code at all.
void TNewLabelForm::explainBarcode(const LabelPrintOptions &options)
{
    if (options.barcode != BarcodeKind::IntelligentMail || !m_working.UseBarcode)
        return;
    if (const QString problem = imbSetupProblem(options.imb); !problem.isEmpty())
        m_context.dialogs.show({QStringLiteral("Intelligent Mail barcode"),
                                problem + QStringLiteral("\n\nThe labels print without a bar code."),
                                DialogIcon::Warning, DialogButtons::Ok});
}

void TNewLabelForm::keepSerials(const LabelJob &job)
{
    if (!job.usedSerials())
        return;
    // The settings in memory move on before the configuration is written, so a failed write still
    // leaves the running program with the next unused number.
    m_context.settings.imb.nextSerial = job.nextSerial();
    reportFileErrors(m_context.dialogs, [&] { m_context.config.writeNextSerial(job.nextSerial()); });
}

// Prints the sheet as placed. The fit check comes before the LabelJob is built, so declining it
// ends the command with no job and no serial numbers to keep.
void TNewLabelForm::PrintClick()
{
    finishMove();
    reportCommandErrors(m_context.dialogs, [&] {
        WindowOverflowWarning warning(m_context.settings, m_context.config, m_context.dialogs, this);
        const LabelPrintOptions options = printOptions();
        explainBarcode(options);
        QList<QStringList> placed;
        for (const SheetSlot &slot : m_sheet->plan()) {
            // A negative entry marks a slot with no address, which has nothing to measure. Slots
            // with entries 0, -1 and 2 put addresses 0 and 2 in the list.
            if (slot.entry >= 0)
                placed << m_sheet->addresses().value(slot.entry);
        }
        if (!labelsFitOrPrintAnyway(placed))
            return;
        LabelJob job(m_services.canvas, warning, m_working, sheetContent(), options);
        if (PrintSheet(job, m_services.canvas, m_context.dialogs,
                       m_context.settings.flag(ConfigFlag::ConfirmEnvelopePrint), m_sheet->plan(),
                       m_sheet->addresses())
            == EnvelopePrintResult::Printed) {
            // Cleared only after a print that went through; a declined or failed one leaves the
            // placed labels marked as still to be printed.
            m_placedNotPrinted = false;
            showPrinted(1);
        }
        // Runs whatever PrintSheet returned, since the job itself knows whether it used serial
        // numbers.
        keepSerials(job);
    });
}

// Returns true when nothing is wrong or when the user accepts the listed problems. A logo problem
// surfaces first, because sheetContent throws before any label is measured.
bool TNewLabelForm::labelsFitOrPrintAnyway(const QList<QStringList> &addresses)
{
    const QStringList problems = labelFitProblems(m_services.canvas, m_working, addresses, sheetContent().returnLines,
                                                  m_context.settings.flag(ConfigFlag::MetricMode) ? 1 : 0);
    if (problems.isEmpty())
        return true;
    return printAnyway(m_context.dialogs, QStringLiteral("The labels will not print as shown"), problems,
                       QStringLiteral("Print them anyway?"));
}

// Asks two things in turn: the question naming the source, number of entries and first label, then
// readyToPrint. A refusal of either gives false, and nothing has been drawn by then.
bool TNewLabelForm::confirmPrintAll(int entries, const QString &source, const QString &title)
{
    if (!m_context.dialogs.confirm(title, printAllQuestion(entries, m_sheet->labels(), source, m_startAt->value()),
                                   DialogButtons::YesCancel))
        return false;
    // The canvas is shared by the print commands, so a copy count left on it would otherwise
    // multiply the whole list. It is set before readyToPrint so as not to overwrite anything
    // settled there.
    m_services.canvas.setCopies(1);
    return readyToPrint(m_context.dialogs, m_services.canvas, m_context.settings.flag(ConfigFlag::ConfirmEnvelopePrint));
}

void TNewLabelForm::PrintAllClick()
{
    finishMove();
    reportCommandErrors(m_context.dialogs, [&] { printWholeBook(); });
}

// Takes the addresses in the list's present order, one for each record, so the result has as many
// entries as the book.
QList<QStringList> TNewLabelForm::bookAddresses() const
{
    const TSortList &book = m_services.book.list();
    QList<QStringList> addresses;
    addresses.reserve(book.count());
    for (qsizetype i = 0; i < book.count(); ++i)
        addresses << book.record(i).addressText();
    return addresses;
}

// Serves both the print command and the print button of the whole-book preview, and reads the book
// afresh each time. Backing out of either check leaves the placed sheet as it is; once
// printAddresses returns, the sheet is cleared.
void TNewLabelForm::printWholeBook()
{
    const TSortList &book = m_services.book.list();
    const QList<QStringList> addresses = bookAddresses();
    if (!labelsFitOrPrintAnyway(addresses))
        return;
    if (!confirmPrintAll(int(book.count()), QFileInfo(book.fileName).fileName(), QStringLiteral("Print List")))
        return;
    printAddresses(addresses);
    ClearSheetClick();
}

// Expects the fit check and the confirmation to be done already. The job is built once for the
// full list, so its serial numbers run on from sheet to sheet and are kept once at the end.
void TNewLabelForm::printAddresses(const QList<QStringList> &addresses)
{
    WindowOverflowWarning warning(m_context.settings, m_context.config, m_context.dialogs, this);
    const LabelPrintOptions options = printOptions();
    explainBarcode(options);
    LabelJob job(m_services.canvas, warning, m_working, sheetContent(), options);
    printList(job, addresses);
    keepSerials(job);
}

void TNewLabelForm::printList(LabelJob &job, const QList<QStringList> &addresses)
{
    // The "Printing..." panel: sheet k of n, the busy cursor, events running
    // between sheets; Cancel stops after the sheet being drawn, and a
    // cancelled job prints nothing.
    QProgressDialog panel(QStringLiteral("Printing..."), QStringLiteral("Cancel"), 0, 1, this);
    panel.setObjectName(QStringLiteral("PrintingPanel"));
    panel.setWindowTitle(QStringLiteral("Printing..."));
    // Events run between sheets, so the label window has to be blocked meanwhile; otherwise a
    // click could change the sheet or start a second job halfway through this one.
    panel.setWindowModality(Qt::WindowModal);
    // Without this the panel would wait a few seconds before showing, and short jobs would offer
    // no chance to cancel.
    panel.setMinimumDuration(0);
    // An automatic reset on reaching the maximum would also clear the cancelled state, which is
    // read again after the run.
    panel.setAutoReset(false);
    BusyCursor busy;
    const int sheets = PrintAddressList(
        job, addresses, m_addressAlignment, m_startAt->value(),
        [&panel](int sheet, int sheets) {
            panel.setMaximum(sheets);
            panel.setLabelText(QStringLiteral("Printing...  sheet %1 of %2").arg(sheet).arg(sheets));
            // The bar counts finished sheets while the label names the current one: at sheet 3 of
            // 5 it stands at 2.
            panel.setValue(sheet - 1);
        },
        [] { QApplication::processEvents(); }, [&panel] { return panel.wasCanceled(); });
    if (panel.wasCanceled()) {
        m_context.dialogs.inform(QStringLiteral("Printing cancelled"),
                                 QStringLiteral("Printing was cancelled; no labels were printed."));
    } else {
        showPrinted(sheets);
        // The partly used sheet went into the printer: the next list starts
        // on a fresh one unless told again.
        if (sheets > 0)
            m_startAt->setValue(1);
    }
}

// With zero sheets the status line keeps its former message.
void TNewLabelForm::showPrinted(int sheets)
{
    if (sheets > 0)
        statusBar()->showMessage(
            printedSummary(sheets, {QStringLiteral("sheet of labels"), QStringLiteral("sheets of labels")},
                           m_services.canvas));
}

void TNewLabelForm::PrintEditedListClick()
{
    finishMove();
    reportCommandErrors(m_context.dialogs, [&] { printEditedList(); });
}

// Returns nullopt when the user declines the question or leaves the picker, which differs from an
// accepted list. The placed sheet is cleared only after the question is accepted, before the
// picker opens.
std::optional<QList<QStringList>> TNewLabelForm::pickAddresses()
{
    if (!m_context.dialogs.confirm(QStringLiteral("Select Addresses to Print"),
                                   QStringLiteral("Do you want to select a group of addresses to print on labels?"),
                                   DialogButtons::YesCancel))
        return std::nullopt;
    ClearSheetClick();
    TPrintEditedListForm picker(m_services.book.list(), m_services.book.captions(), m_context.dialogs, this);
    if (picker.exec() != QDialog::Accepted)
        return std::nullopt;
    return picker.printList().addresses();
}

// Shared by the direct command and the preview's print button, so a list printed from the preview
// passes the same two checks.
void TNewLabelForm::printPicked(const QList<QStringList> &addresses)
{
    if (labelsFitOrPrintAnyway(addresses)
        && confirmPrintAll(int(addresses.size()), QStringLiteral("edited list"), QStringLiteral("Print all")))
        printAddresses(addresses);
}

void TNewLabelForm::printEditedList()
{
    if (const auto addresses = pickAddresses())
        printPicked(*addresses);
    ClearSheetClick();
}

void TNewLabelForm::PreviewAllClick()
{
    finishMove();
    reportCommandErrors(m_context.dialogs, [&] {
        // The preview shows the addresses read now, while its print button calls printWholeBook,
        // which collects them again.
        preview(bookAddresses(), QFileInfo(m_services.book.list().fileName).fileName(), [this] { printWholeBook(); });
    });
}

void TNewLabelForm::PreviewEditedListClick()
{
    finishMove();
    reportCommandErrors(m_context.dialogs, [&] {
        if (const auto addresses = pickAddresses()) {
            const QList<QStringList> picked = *addresses;
            // The list is captured by value, so the print command owns its addresses and does not
            // depend on the optional they came from.
            preview(picked, QStringLiteral("edited list"), [this, picked] { printPicked(picked); });
        }
        ClearSheetClick();
    });
}

// The sheets are laid out from the content, options and first label as they stand on opening. The
// page function refers to the local sheets object, which is sound only because exec does not
// return until the window closes; a window shown without waiting would need its own copy.
void TNewLabelForm::preview(const QList<QStringList> &addresses, const QString &title, const std::function<void()> &print)
{
    const LabelListPreview sheets(m_working, sheetContent(), printOptions(), addresses, m_addressAlignment,
                                  m_startAt->value());
    PrintPreviewWindow window(QStringLiteral("Preview: %1").arg(title), sheets.sheetCount(),
                              [&sheets](int page, int dpi) { return sheets.sheet(page, dpi); }, print, this);
    window.exec();
}

// Prints from the sheet plan and the address box together, with no fit check beforehand, as the
// printout is itself the means of comparing the layout with real labels.
void TNewLabelForm::PrintTestSheetClick()
{
    finishMove();
    if (!m_context.dialogs.confirm(QStringLiteral("Print Test Label Sheet"),
                                   QStringLiteral("This will print a sheet with the current settings, and outline all "
                                                  "the labels on the sheet.\r\rYou can print on plain paper, then "
                                                  "compare the printout with an actual label sheet."),
                                   DialogButtons::YesCancel))
        return;
    reportCommandErrors(m_context.dialogs, [&] {
        WindowOverflowWarning warning(m_context.settings, m_context.config, m_context.dialogs, this);
        PrintTestSheet(m_services.canvas, warning, m_working, sheetContent(), printOptions(), boxLines(),
                       m_addressAlignment, m_sheet->plan(), m_sheet->addresses());
    });
}

} // namespace envelopia
