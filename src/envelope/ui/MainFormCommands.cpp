// The main window's commands: printing, pasting and clearing the address,
// the note box, the address book and dropped files.
#include "envelope/ui/MainForm.h"

#include "printing/ui/PrintPreviewWindow.h"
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
#include "printing/PrintHelpers.h"
#include "envelope/ui/BarcodePreview.h"
#include "envelope/ui/EnvelopeItemMover.h"
#include "envelope/ui/EnvelopeView.h"
#include "envelope/ui/TextOverflowForm.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/QtPrintCanvas.h"
#include "printsetup/QtPrinterService.h"
#include "printsetup/DefaultPrinter.h"
#include "printsetup/PrinterSettingsFile.h"
#include "printsetup/StorePrn.h"
#include "platform/ui/BlueGradient.h"
#include "platform/ui/HintSwitch.h"
#include "platform/ReportErrors.h"
#include "platform/ui/PlacedWindow.h"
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
#include <QStatusBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace envelopia {

// Carries out the window's commands on the texts in its view: the address, the return address and
// the note. The commands that print, preview or replace the address first end a running item move,
// because the view shows sample texts during one. For printing, printServices gathers what the
// print engine works with and printRequest reads the controls; the count that comes back goes to
// showPrinted. A preview's Print leads back into printAddressList. The letter button and a dropped
// text file meet in startLetter.
void TMainForm::PasteCMDClick()
{
    m_mover->finishWithoutStoring();
    EightBitTextEdit *memo = m_view->addressMemo();
    memo->clear();
    memo->insertUserText(QGuiApplication::clipboard()->text());
    // The textChanged handler set in buildControls refreshes the barcode only while it is visible;
    // this call is made either way.
    refreshBarcode();
    layoutView();
    // Puts the cursor before the first line, so a text taller than the box shows its beginning.
    memo->moveCursor(QTextCursor::Start);
}

// Empties the address, barcode and note. The address goes from the view only, but emptying the
// note also reaches the stored slot.
void TMainForm::ClearCMDClick()
{
    m_mover->finishWithoutStoring();
    m_view->addressMemo()->clear();
    // Emptied directly, because clearing the address refreshes only a visible barcode.
    m_view->barcode()->setData(QString());
    // Fires the note's textChanged handler, which saves the empty note in the current slot unless
    // m_applying is set.
    m_view->noteEdit()->clear();
}

// Shows the chosen note in the view; the edit's textChanged handler then stores it in the slot.
// The list's "no note" entry becomes an empty text, so its wording never lands on the envelope.
void TMainForm::noteChosen(const QString &item)
{
    m_view->noteEdit()->setText(isNoNote(item) ? QString() : item);
}

void TMainForm::AddressCMDClick()
{
    m_mover->finishWithoutStoring();
    bringToFront(*m_book);
    refreshBarcode();
}

// Replaces the whole address with `text`, then refreshes barcode and layout as a paste does.
void TMainForm::useAddress(const QString &text)
{
    m_mover->finishWithoutStoring();
    m_view->addressMemo()->setPlainText(text);
    m_view->addressMemo()->moveCursor(QTextCursor::Start);
    refreshBarcode();
    layoutView();
}

// Bundles the window's settings, printer and callbacks for one print or preview. The callbacks
// capture the window, and `warning` belongs to the caller, who keeps it alive as long as the
// services are used.
EnvelopePrintServices TMainForm::printServices(OverflowWarning &warning, std::function<void()> openFeedWindow)
{
    // Filled by position, so the order has to match the struct's fields. The logo callback looks
    // up the current slot when it is called, not when the bundle is made.
    EnvelopePrintServices services{m_context.settings, m_context.folders.dataFolder, m_context.dialogs, m_envelopes,
                                   *m_canvas, warning, std::move(openFeedWindow),
                                   [this] { return loadLogoPicture(logoFileOf(m_envelopes.current())); },
                                   {}};
    // The number in memory is set before the file is written, so this run goes on from the new
    // serial even if the write fails.
    services.storeNextSerial = [this](quint64 serial) {
        m_context.settings.imb.nextSerial = serial;
        reportFileErrors(m_context.dialogs, [&] { m_context.config.writeNextSerial(serial); });
    };
    // Without m_store, applyPrinterSettings stays unset.
    if (m_store) {
        services.applyPrinterSettings = [this](const QString &file) {
            QString problem;
            // Only a damaged settings file is reported here; other results of restore pass without
            // a message.
            if (m_store->restore(file, &problem) == TStorePrn::Restored::Damaged)
                m_context.dialogs.show({QStringLiteral("Printer settings"), problem, DialogIcon::Warning,
                                        DialogButtons::Ok});
        };
    }
    return services;
}

// Reads the controls once, at the time of the call. Callers end an item move first, so that the
// lines are the real ones. Later changes to the address box don't reach a request already made,
// which lets a batch show its addresses there.
EnvelopePrintRequest TMainForm::printRequest() const
{
    EnvelopePrintRequest request;
    request.returnLines = m_view->returnLines();
    request.deliveryLines = m_view->deliveryLines();
    request.centred = m_context.settings.flag(ConfigFlag::CenterJustifyAddress);
    request.note = m_view->noteEdit()->text();
    request.copies = m_copies->value();
    return request;
}

void TMainForm::printAddressList(const QList<QStringList> &addresses, bool offerFeedWindow)
{
    // A move in progress ends first: the view then shows the stored texts
    // again, never the samples.
    m_mover->finishWithoutStoring();
    WindowOverflowWarning warning(m_context.settings, m_context.config, m_context.dialogs, this);
    // An empty function stands for "don't offer the feed window".
    EnvelopePrintServices services =
        printServices(warning, offerFeedWindow ? std::function<void()>([this] { openFeedMethods(); }) : nullptr);
    NoticeWindow notice(QStringLiteral("Printing..."));
    notice.show();
    // The notice goes and the address box is emptied on every way out.
    struct CleanUp {
        // Declared after the notice, so it is destroyed first: the box is emptied, then the notice
        // goes. This also happens when the printer isn't ready and nothing was printed.
        EnvelopeView *view;
        ~CleanUp() { view->addressMemo()->clear(); }
    } cleanUp{m_view};
    usePdfPaperOfTheMode(services);
    if (!readyToPrint(m_context.dialogs, *m_canvas, false))
        return;
    int shown = 0;
    // Printing errors are shown by the batch itself.
    const int printed = printEnvelopeBatch(
        services, addresses, printRequest(),
        [&](const QStringList &lines) {
            // Counts up before showing, so three addresses give "address 1 of 3" to "address 3 of
            // 3".
            notice.setText(QStringLiteral("Printing...  address %1 of %2").arg(++shown).arg(addresses.size()));
            m_view->addressMemo()->setPlainText(lines.join(u'\n'));
        },
        [] { QApplication::processEvents(); });
    showPrinted(printed);
}

// Shows the batch in a preview window and prints only from its Print button. The feed window isn't
// offered for the preview itself; the flag is kept for the printing.
void TMainForm::previewAddressList(const QList<QStringList> &addresses, bool offerFeedWindow)
{
    m_mover->finishWithoutStoring();
    WindowOverflowWarning warning(m_context.settings, m_context.config, m_context.dialogs, this);
    const EnvelopePrintServices services = printServices(warning, nullptr);
    const std::optional<EnvelopeBatchPreview> batch = previewEnvelopeBatch(services, addresses, printRequest());
    if (!batch)
        return;
    // The preview belongs to the window the user is in, or to the main window when none of the
    // program's windows is active.
    QWidget *owner = QApplication::activeWindow() ? QApplication::activeWindow() : this;
    // Pages are drawn on request from `batch`, which is captured by reference; exec() keeps this
    // function, and so the batch, alive until the window closes. The Print callback holds its own
    // copy of the addresses and reads the controls anew.
    PrintPreviewWindow window(QStringLiteral("Preview: %1 envelopes").arg(batch->count()), batch->count(),
                              [&batch](int page, int dpi) { return batch->envelope(page, dpi); },
                              [this, addresses, offerFeedWindow] { printAddressList(addresses, offerFeedWindow); },
                              owner);
    window.exec();
}

// With a count of zero the status line keeps its old message.
void TMainForm::showPrinted(int envelopes)
{
    if (envelopes > 0)
        statusBar()->showMessage(
            printedSummary(envelopes, {QStringLiteral("envelope"), QStringLiteral("envelopes")}, *m_canvas));
}

void TMainForm::PrintCMDClick()
{
    m_mover->finishWithoutStoring();
    WindowOverflowWarning warning(m_context.settings, m_context.config, m_context.dialogs, this);
    EnvelopePrintServices services = printServices(warning, [this] { openFeedMethods(); });
    showPrinted(printEnvelopes(services, printRequest()));
    // Copies go back to 1 after each use of this command, even if nothing was printed. Printing a
    // list leaves the number alone.
    m_copies->setValue(1);
}

// Acts on the first file only and ignores the rest. The ending is compared in capitals, so
// "friends.add" and "FRIENDS.ADD" both open as a book. An ADD file that doesn't exist, or another
// ending, does nothing.
void TMainForm::handleDroppedFiles(const QStringList &files)
{
    if (files.isEmpty())
        return;
    const QString file = files.first();
    const QString extension = QFileInfo(file).suffix().toUpper();
    if (extension == QLatin1String("ADD") && QFileInfo::exists(file)) {
        m_book->openBook(file);
        // The caption carries the book's name, so it has to follow the change of book.
        refreshCaption();
    } else if (extension == QLatin1String("RTF") || extension == QLatin1String("TXT")) {
        startLetter(LETTER_OPEN_FILE, QFileInfo(file).absoluteFilePath());
    }
}

void TMainForm::WriteLetterClick()
{
    // The letter prints on the program's own printer; the printer current
    // before comes back afterwards.
    std::unique_ptr<DefaultPrinter> printer;
    // Without a printer service the letter starts with no change of printer.
    if (m_printers) {
        printer = std::make_unique<DefaultPrinter>(*m_printers);
        printer->apply(m_context.settings.defaultPrinter);
    }
    // The e-mail address: the selected entry's second optional field when it
    // looks like one.
    QString email;
    // Negative when the selected key isn't in the list; the letter then starts without an e-mail
    // address.
    const qsizetype index = m_book->list().indexOfKey(m_book->selectedKey());
    if (index >= 0) {
        const QString field = m_book->list().record(index).fields[6];
        if (field.contains(u'@') && field.contains(u'.'))
            email = field;
    }
    startLetter(LETTER_NEW, email);
    if (printer)
        printer->returnToRemembered();
}

// Hands the envelope's addresses to the letter writer, loading its library first if needed, and
// tells the user when the letter couldn't be started.
void TMainForm::startLetter(unsigned char mode, const QString &text)
{
    LetterRequest request;
    // An unticked box only covers the return address in the view, so its lines must be left out
    // here.
    if (m_useReturn->isChecked())
        request.returnLines = m_view->returnLines();
    request.deliveryLines = m_view->deliveryLines();
    request.mode = mode;
    request.text = text;
    // Declared outside the block so that the busy cursor is gone before the message opens.
    bool started = false;
    {
        BusyCursor busy;
        ensureLetterWriter();
        started = m_letterWriter.run(request);
    }
    if (!started)
        m_context.dialogs.inform(QStringLiteral("libpenwright.so or libquillworks.so"),
                                 QStringLiteral("Either libpenwright.so or libquillworks.so must be in the Envelopia "
                                                "program folder in order to write letters."));
}

} // namespace envelopia
