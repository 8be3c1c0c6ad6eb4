/*
 * Maps the printer service onto one QPrinter and, for what Qt does not offer, onto direct CUPS
 * calls. captureSettings() and applySettings() are counterparts: each entry the first writes as
 * text is parsed by the second. The paper source is remembered in m_paperSource, and
 * setPaperSource() also hands it to the print engine as a job option. When the CUPS library or the
 * queue is not available, the CUPS queries give empty results instead of failing.
 */
#include "printsetup/QtPrinterService.h"

#include "printsetup/CupsLibrary.h"

#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

namespace envelopia {
namespace {

// Qt's CUPS print engine takes extra job options (name, value, name, value
// ...) under this engine key; it is how the paper source reaches the job.
constexpr auto kCupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Looks for a standard size with the stored key first and falls back to the stored millimetres, as
// for a custom page of "100.00" by "150.00". With neither, the result is an invalid QPageSize,
// which applySettings() takes as "leave the page size alone".
QPageSize pageSizeFromSettings(const PrinterSettingsBlock &settings)
{
    const QString key = settings.value(PrinterSettingsBlock::PageSize);
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        if (QPageSize::key(QPageSize::PageSizeId(id)) == key)
            return QPageSize(QPageSize::PageSizeId(id));
    }
    bool wOk = false;
    bool hOk = false;
    const double width = settings.value(PrinterSettingsBlock::PageWidthMM).toDouble(&wOk);
    const double height = settings.value(PrinterSettingsBlock::PageHeightMM).toDouble(&hOk);
    if (wOk && hOk && width > 0 && height > 0)
        return QPageSize(QSizeF(width, height), QPageSize::Millimeter, key);
    return {};
}

} // namespace

QStringList QtPrinterService::installedPrinters() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString QtPrinterService::currentPrinter() const
{
    return printer().printerName();
}

bool QtPrinterService::makeCurrent(const QString &name)
{
    // Checked before anything is changed, so an unknown name leaves both the printer and the
    // chosen paper source as they were.
    if (!installedPrinters().contains(name))
        return false;
    printer().setPrinterName(name);
    m_paperSource.clear();
    return true;
}

PrinterIdentity QtPrinterService::identity() const
{
    const QString name = printer().printerName();
    QString uri;
    if (const CupsLibrary *cups = CupsLibrary::get()) {
        if (cups_dest_t *dest = cups->getNamedDest(CUPS_HTTP_DEFAULT, name.toUtf8().constData(), nullptr)) {
            // The option text belongs to dest, so it is copied into a QString before dest is
            // freed. A queue without this option gives a null pointer, which fromUtf8() turns into
            // an empty string.
            uri = QString::fromUtf8(cups->getOption("device-uri", dest->num_options, dest->options));
            cups->freeDests(1, dest);
        }
    }
    return {name, QPrinterInfo::printerInfo(name).makeAndModel(), uri};
}

PrinterSettingsBlock QtPrinterService::captureSettings() const
{
    PrinterSettingsBlock block;
    const QPageLayout layout = printer().pageLayout();
    const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
    block.setValue(PrinterSettingsBlock::PageSize, layout.pageSize().key());
    // The measurements are stored beside the key so that pageSizeFromSettings() can rebuild a size
    // whose key is not among Qt's standard ones.
    block.setValue(PrinterSettingsBlock::PageWidthMM, QString::number(mm.width(), 'f', 2));
    block.setValue(PrinterSettingsBlock::PageHeightMM, QString::number(mm.height(), 'f', 2));
    block.setValue(PrinterSettingsBlock::Orientation,
                   layout.orientation() == QPageLayout::Landscape ? QStringLiteral("2") : QStringLiteral("1"));
    block.setValue(PrinterSettingsBlock::Resolution, QString::number(printer().resolution()));
    block.setValue(PrinterSettingsBlock::Duplex, QString::number(int(printer().duplex())));
    block.setValue(PrinterSettingsBlock::ColorMode, QString::number(int(printer().colorMode())));
    // Taken from the member, since the choice is not part of the QPrinter state read above.
    block.setValue(PrinterSettingsBlock::InputSlot, m_paperSource);
    return block;
}

// Entries that are missing or are not numbers leave the resolution, duplex and colour mode
// untouched, because toInt() then sets ok to false. Orientation and paper source have no such
// test: a missing orientation means portrait, and a missing paper source clears the choice.
void QtPrinterService::applySettings(const PrinterSettingsBlock &settings)
{
    const QPageSize size = pageSizeFromSettings(settings);
    if (size.isValid())
        printer().setPageSize(size);
    printer().setPageOrientation(settings.value(PrinterSettingsBlock::Orientation) == QLatin1String("2")
                                     ? QPageLayout::Landscape
                                     : QPageLayout::Portrait);
    bool ok = false;
    if (const int dpi = settings.value(PrinterSettingsBlock::Resolution).toInt(&ok); ok && dpi > 0)
        printer().setResolution(dpi);
    if (const int duplex = settings.value(PrinterSettingsBlock::Duplex).toInt(&ok); ok)
        printer().setDuplex(QPrinter::DuplexMode(duplex));
    if (const int colour = settings.value(PrinterSettingsBlock::ColorMode).toInt(&ok); ok)
        printer().setColorMode(QPrinter::ColorMode(colour));
    setPaperSource(settings.value(PrinterSettingsBlock::InputSlot));
}

QList<PaperSource> QtPrinterService::paperSources() const
{
    QList<PaperSource> sources;
    const CupsLibrary *cups = CupsLibrary::get();
    if (!cups)
        return sources;
    const QByteArray name = printer().printerName().toUtf8();
    cups_dest_t *dest = cups->getNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return sources;
    // Without destination info the list stays empty, but control still reaches the release of dest
    // below.
    if (cups_dinfo_t *info = cups->copyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        if (ipp_attribute_t *supported = cups->findDestSupported(CUPS_HTTP_DEFAULT, dest, info, "media-source")) {
            for (int i = 0; i < cups->getCount(supported); ++i) {
                const char *key = cups->getString(supported, i, nullptr);
                const char *label = cups->localizeDestValue(CUPS_HTTP_DEFAULT, dest, info, "media-source", key);
                // Both texts are copied here because the CUPS strings must not be used once info
                // and dest are freed. A source without a localized label is shown under its key.
                sources.append({QString::fromUtf8(key), QString::fromUtf8(label ? label : key)});
            }
        }
        cups->freeDestInfo(info);
    }
    cups->freeDests(1, dest);
    return sources;
}

void QtPrinterService::setPaperSource(const QString &key)
{
    m_paperSource = key;
    // The key "envelope" gives the list {"media-source", "envelope"}. An empty key still sets the
    // property, with an empty list, so that an earlier choice does not stay in force.
    QStringList options;
    if (!key.isEmpty())
        options << QStringLiteral("media-source") << key;
    if (QPrintEngine *engine = printer().printEngine())
        engine->setProperty(kCupsOptionsKey, options);
}

// The offset is measured at the printer's current resolution, so it has to be asked for again
// after applySettings(). With margins of a quarter inch at 600 dots per inch, x and y are both
// 150.
PrintingOffset QtPrinterService::printingOffset() const
{
    const int dpi = printer().resolution();
    const QRect printable = printer().pageLayout().paintRectPixels(dpi);
    return {printable.x(), printable.y(), dpi};
}

} // namespace envelopia
