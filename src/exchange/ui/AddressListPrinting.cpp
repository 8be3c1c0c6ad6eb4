/*
 * Carries three print commands of the address book window from request to paper. Constructing the
 * object connects the window's signals, so no further call is needed to activate it. The two
 * edited-list commands let the user pick addresses in a modal form and hand the result to
 * callbacks from the caller. The whole-book listing runs here on the calling thread and processes
 * events in between, which is what lets its Cancel button work.
 */
#include "exchange/ui/AddressListPrinting.h"

#include "addressbook/ui/NoDBFform.h"
#include "core/AppContext.h"
#include "printing/PrintHelpers.h"
#include "exchange/AddressListing.h"
#include "exchange/ui/PrintEditedListForm.h"
#include "platform/BusyCursor.h"
#include "platform/Dialogs.h"
#include "platform/PrintCanvas.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {

// The window becomes the QObject parent and deletes this object along with itself. The context and
// the canvas are only referenced, so they must live as long as commands can arrive.
AddressListPrinting::AddressListPrinting(TNoDBFform &book, AppContext &context, PrintCanvas &canvas,
                                         PrintEnvelopes printEnvelopes, PrintEnvelopes previewEnvelopes)
    : QObject(&book), m_book(book), m_context(context), m_canvas(canvas), m_printEnvelopes(std::move(printEnvelopes)),
      m_previewEnvelopes(std::move(previewEnvelopes))
{
    connect(&book, &TNoDBFform::printEditedListRequested, this, &AddressListPrinting::PrintEditedListClick);
    connect(&book, &TNoDBFform::previewEditedListRequested, this, &AddressListPrinting::PreviewEditedListClick);
    connect(&book, &TNoDBFform::printListingRequested, this, &AddressListPrinting::PrintAllDataClick);
}

void AddressListPrinting::PrintEditedListClick()
{
    TPrintEditedListForm form(m_book.list(), m_book.captions(), m_context.dialogs, &m_book);
    if (form.exec() != QDialog::Accepted)
        return;
    // Counted from the form's edited list, not from the book, so the question names the number of
    // envelopes to load.
    const qsizetype n = form.printList().count();
    if (!m_context.dialogs.confirm(QStringLiteral("Print List"),
                                   QStringLiteral("Print all %1 addresses?\n\nLoad %1 envelopes.").arg(n),
                                   DialogButtons::YesCancel))
        return;
    m_printEnvelopes(form.printList().addresses());
}

void AddressListPrinting::PreviewEditedListClick()
{
    // The preview callback is an empty function by default, and calling an empty std::function
    // throws, so the command ends before the form opens.
    if (!m_previewEnvelopes)
        return;
    TPrintEditedListForm form(m_book.list(), m_book.captions(), m_context.dialogs, &m_book);
    if (form.exec() == QDialog::Accepted)
        m_previewEnvelopes(form.printList().addresses());
}

void AddressListPrinting::PrintAllDataClick()
{
    if (m_canvas.printing()) {
        m_context.dialogs.inform(QStringLiteral("Printer busy"), QStringLiteral("Printer is Busy"));
        return;
    }
    const TSortList &list = m_book.list();
    if (!m_context.dialogs.confirm(QStringLiteral("Print all data"),
                                   QStringLiteral("Print all data from %1 addresses in %2?")
                                       .arg(list.count())
                                       .arg(QFileInfo(list.fileName).fileName()),
                                   DialogButtons::YesCancel))
        return;
    // The && skips the printer question when the setting is off.
    if (m_context.settings.flag(ConfigFlag::ConfirmEnvelopePrint)
        && !ConfirmPrinter(m_context.dialogs, m_canvas.printerName()))
        return;

    // "Printing..." with its Cancel button, seen before each entry.
    QWidget notice(&m_book, Qt::Tool);
    notice.setObjectName(QStringLiteral("PrintingNotice"));
    auto *layout = new QVBoxLayout(&notice);
    auto *text = new QLabel(QStringLiteral("Printing..."));
    text->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; background: white; }"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("CancelCMD"));
    // Set by the click handler and read by the callback below. Both run on this thread, so a plain
    // bool is enough.
    bool cancelled = false;
    connect(cancel, &QPushButton::clicked, &notice, [&cancelled] { cancelled = true; });
    layout->addWidget(text);
    layout->addWidget(cancel);
    notice.show();
    BusyCursor busy;
    try {
        int entry = 0;
        PrintAddressListing(
            m_canvas, list, m_book.captions().list(),
            [&] {
                // Incremented before it is shown, so the first call reads "address 1". The
                // returned flag passes a click on Cancel to the printing.
                text->setText(QStringLiteral("Printing...  address %1 of %2").arg(++entry).arg(list.count()));
                return cancelled;
            },
            [] { QApplication::processEvents(); });
    } catch (const MessageError &failure) {
        m_context.dialogs.show({QStringLiteral("Printing failed"), failure.message(), DialogIcon::Warning,
                                DialogButtons::Ok});
    }
}

} // namespace envelopia
