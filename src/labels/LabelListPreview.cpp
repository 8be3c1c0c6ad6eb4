/*
 * Draws any one sheet of a list job as a picture by running the real LabelJob on an image canvas.
 * The sheet count and the plan come from the same functions PrintAddressList uses, so the preview
 * splits the list as the print does. Nothing is kept between calls, and sheets can be asked for in
 * any order.
 */
#include "labels/LabelListPreview.h"

#include "platform/ImagePrintCanvas.h"
#include "printing/PrintJobs.h"

namespace envelopia {

LabelListPreview::LabelListPreview(const TLabelSettings &record, const LabelSheetContent &content,
                                   const LabelPrintOptions &options, QList<QStringList> addresses,
                                   LabelAlignment alignment, int startSlot)
    : m_record(record), m_content(content), m_options(options), m_addresses(std::move(addresses)),
      m_alignment(alignment), m_startSlot(startSlot)
{
}

int LabelListPreview::sheetCount() const
{
    // A record that yields no label positions gives a count of 0, and sheet() then returns a null
    // image for every index.
    return listSheetCount(int(BuildLabelPositions(m_record).size()), m_addresses.size(), m_startSlot);
}

QImage LabelListPreview::sheet(int index, int dpi) const
{
    if (index < 0 || index >= sheetCount())
        return {};
    ImagePrintCanvas canvas(QPageSize(QPageSize::Letter), dpi, kPictureLayoutDpi);
    OverflowShownUnasked warning;
    // Every sheet starts from the job's first Intelligent Mail serial: the
    // numbers a print takes are only counted when it prints.
    LabelPrintOptions options = m_options;
    options.warnForTextOverflow = false;
    LabelJob job(canvas, warning, m_record, m_content, options);
    const SheetPlan plan =
        listSheetPlan(job.labelsPerSheet(), m_addresses.size(), m_startSlot, index, m_alignment);
    // Each picture is a complete document of one page, so first and last are both true.
    job.PrintLabelPage(plan, m_addresses, true, true);
    return canvas.pages().value(0);
}

} // namespace envelopia
