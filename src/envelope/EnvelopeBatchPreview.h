#pragma once
// The envelopes of a batch (the current list, a picked list) as the print
// engine draws them: the slot's record placed for the feed, each address
// on the page as the printer takes it, one envelope at a time on a picture.
#include "envelope/EnvelopePrinter.h"

#include <QImage>
#include <QList>
#include <QStringList>

namespace envelopia {

class EnvelopeBatchPreview {
public:
    EnvelopeBatchPreview(const TEnvelopeSettings &placedRecord, const EnvelopeContent &common,
                         const EnvelopePrintOptions &options, QList<QStringList> addresses, int paperCode);

    int count() const { return int(m_addresses.size()); }
    // Envelope `index` (0 first) at `dpi` dots per inch on its page.
    QImage envelope(int index, int dpi) const;

private:
    TEnvelopeSettings m_record;
    EnvelopeContent m_common;
    EnvelopePrintOptions m_options;
    QList<QStringList> m_addresses;
    int m_paperCode;
};

} // namespace envelopia
