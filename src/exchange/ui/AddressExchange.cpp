#include "exchange/ui/AddressExchange.h"

#include "addressbook/ui/NoDBFform.h"
#include "core/AppContext.h"
#include "core/SenderCountry.h"
#include "exchange/ui/ExportForm.h"
#include "exchange/ui/GetImportFieldsForm.h"
#include "exchange/ui/ImportForm.h"
#include "platform/Dialogs.h"

namespace envelopia {

AddressExchange::AddressExchange(TNoDBFform &book, AppContext &context)
    : QObject(&book), m_book(book), m_context(context)
{
    connect(&book, &TNoDBFform::exportRequested, this, &AddressExchange::ExportClick);
    connect(&book, &TNoDBFform::importRequested, this, &AddressExchange::ImportClick);
}

void AddressExchange::ImportClick()
{
    if (!m_context.dialogs.confirm(
            QStringLiteral("Import"),
            QStringLiteral("Envelopia can import data from:\n1.  Comma Delimited files\n2.  Tab Deliminated files\n3.  "
                           "Fixed length field files\n\nMany applications can export their data in these formats.\n"
                           "Look up \"Import\" in the help file for further information."),
            DialogButtons::OkCancel))
        return;
    TGetImportFieldsForm format(m_context.dialogs, &m_book);
    if (format.exec() != QDialog::Accepted)
        return;
    ImportSource source;
    source.path = format.path();
    source.sender = senderCountry(m_context.settings);
    source.encoding = format.encoding();
    source.format = format.format();
    TImportForm mapping(m_context, m_book, source, format.sourceFields(), &m_book);
    mapping.setSampleRecord(format.sampleRecord());
    // The target question comes first; cancelling it ends the import.
    if (mapping.chooseTarget(askImportTarget(&m_book)))
        mapping.exec();
}

void AddressExchange::ExportClick()
{
    TExportForm form(m_book.list(), m_context.dialogs, m_context.help, senderCountry(m_context.settings),
                     m_book.captions().list(), &m_book);
    form.exec();
}

} // namespace envelopia
