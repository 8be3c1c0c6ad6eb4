#include "printsetup/DefaultPrinter.h"

#include "printsetup/PrinterService.h"

namespace envelopia {

void DefaultPrinter::apply(const QString &name)
{
    m_remembered = m_printers.currentPrinter();
    if (!name.isEmpty() && m_printers.installedPrinters().contains(name))
        m_printers.makeCurrent(name);
}

void DefaultPrinter::returnToRemembered()
{
    if (m_remembered.isEmpty() || m_remembered == m_printers.currentPrinter())
        return;
    if (m_printers.installedPrinters().contains(m_remembered))
        m_printers.makeCurrent(m_remembered);
}

} // namespace envelopia
