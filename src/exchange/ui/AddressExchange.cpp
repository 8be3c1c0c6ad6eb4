#include "exchange/ui/AddressExchange.h"

#include "addressbook/ui/NoDBFform.h"
#include "core/AppContext.h"
#include "exchange/ui/ExportForm.h"

namespace envelopia {

AddressExchange::AddressExchange(TNoDBFform &book, AppContext &context)
    : QObject(&book), m_book(book), m_context(context)
{
    connect(&book, &TNoDBFform::exportRequested, this, &AddressExchange::ExportClick);
}

void AddressExchange::ExportClick()
{
    TExportForm form(m_book.list(), m_context.dialogs, m_context.help, &m_book);
    form.exec();
}

} // namespace envelopia
