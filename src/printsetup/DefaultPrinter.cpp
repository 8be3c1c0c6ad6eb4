/*
 * Switches the current printer for the program's run and back again, and offers the paper sources
 * as a list with a chosen index. Both parts work through the printer service; apply() has to run
 * before returnToRemembered().
 */
#include "printsetup/DefaultPrinter.h"

#include "printsetup/PrinterService.h"

namespace envelopia {

void DefaultPrinter::apply(const QString &name)
{
    // Must be read before makeCurrent() changes it. A second apply() replaces it with whatever is
    // current by then.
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

namespace envelopia {

QStringList PaperSourceChoice::names() const
{
    QStringList names;
    for (const PaperSource &source : m_printers.paperSources())
        names << source.name;
    return names;
}

void PaperSourceChoice::setIndex(int index)
{
    const QList<PaperSource> sources = m_printers.paperSources();
    // Without sources any index is accepted and nothing is set.
    if (sources.isEmpty())
        return;
    if (index < 0 || index >= sources.size())
        throw PaperSourceError("Index out of range setting bin.");
    m_printers.setPaperSource(sources[index].key);
}

int PaperSourceChoice::index() const
{
    const QList<PaperSource> sources = m_printers.paperSources();
    const QString chosen = m_printers.paperSource();
    for (int i = 0; i < sources.size(); ++i) {
        if (sources[i].key == chosen)
            return i;
    }
    // Also the answer when the chosen key is not listed or the list is empty.
    return 0;
}

} // namespace envelopia
