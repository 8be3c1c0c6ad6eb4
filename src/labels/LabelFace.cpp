#include "labels/LabelFace.h"

#include "platform/ImagePrintCanvas.h"
#include "printing/PrintJobs.h"

#include <cmath>

namespace envelopia {

QImage renderLabelFace(const TLabelSettings &record, const LabelSheetContent &content, LabelPrintOptions options,
                       const QStringList &address, LabelAlignment alignment, double dotsPerInch)
{
    // The first label of a sheet whose first label sits in the paper's
    // corner: its picture is the page's top-left rectangle.
    TLabelSettings one = record;
    one.SheetLeft = 0;
    one.SheetTop = 0;
    one.Columns = 1;
    one.Rows = 1;
    const int dpi = std::max(12, int(std::lround(dotsPerInch)));
    ImagePrintCanvas canvas(QPageSize(QPageSize::Letter), dpi, kPictureLayoutDpi);
    OverflowShownUnasked warning;
    options.warnForTextOverflow = false;
    options.outline = false;
    LabelJob job(canvas, warning, one, content, options);
    SheetPlan plan{};
    plan[0] = {0, alignment};
    job.PrintLabelPage(plan, {address}, true, true);
    const QImage page = canvas.pages().value(0);
    const QSize size(int(std::lround(record.LabelWidth * dpi)), int(std::lround(record.LabelHeight * dpi)));
    return page.copy(QRect(QPoint(0, 0), size));
}

} // namespace envelopia
