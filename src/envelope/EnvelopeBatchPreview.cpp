/*
 * Renders one envelope of a batch to an image by running PrintEnvelope on a picture canvas. Each
 * call works on copies of the shared content and options, so drawing one envelope leaves the next
 * unaffected.
 */
#include "envelope/EnvelopeBatchPreview.h"

#include "platform/ConsoleDialogs.h"
#include "platform/ImagePrintCanvas.h"
#include "printing/PrintJobs.h"

#include <QTextStream>

namespace envelopia {

EnvelopeBatchPreview::EnvelopeBatchPreview(const TEnvelopeSettings &placedRecord, const EnvelopeContent &common,
                                           const EnvelopePrintOptions &options, QList<QStringList> addresses,
                                           int paperCode)
    : m_record(placedRecord), m_common(common), m_options(options), m_addresses(std::move(addresses)),
      m_paperCode(paperCode)
{
}

QImage EnvelopeBatchPreview::envelope(int index, int dpi) const
{
    if (index < 0 || index >= count())
        return {};
    ImagePrintCanvas canvas(QPageSize(QPageSize::Letter), dpi, kPictureLayoutDpi);
    canvas.setPaperSize(m_paperCode);
    QString said;
    QTextStream nowhere(&said);
    // What the dialogs write goes into a local string that is dropped with the call.
    ConsoleDialogs quiet(nowhere);
    OverflowShownUnasked warning;
    EnvelopeContent content = m_common;
    content.deliveryLines = m_addresses[index];
    EnvelopePrintOptions options = m_options;
    options.warnForTextOverflow = false;
    // With a starting serial of 100, index 2 is drawn with 102.
    options.serial += quint64(index); // each piece its own number, as the batch numbers them
    PrintEnvelope(canvas, quiet, warning, m_record, content, options);
    // value(0) gives a null image when there is no page, the same result as for an index out of
    // range.
    return canvas.pages().value(0);
}

} // namespace envelopia
