#pragma once
// The sheets of a list job (Print All, a picked list) as the print engine
// draws them, one sheet at a time on a picture: a preview of a thousand
// sheets holds one of them in memory.
#include "labels/LabelPrinter.h"

#include <QImage>
#include <QList>
#include <QStringList>

namespace envelopia {

class LabelListPreview {
public:
    LabelListPreview(const TLabelSettings &record, const LabelSheetContent &content, const LabelPrintOptions &options,
                     QList<QStringList> addresses, LabelAlignment alignment, int startSlot);

    int sheetCount() const;
    // Sheet `index` (0 first) at `dpi` dots per inch, on its paper; labels
    // with lines too wide for them show those lines cut, as they print.
    QImage sheet(int index, int dpi) const;

private:
    TLabelSettings m_record;
    LabelSheetContent m_content;
    LabelPrintOptions m_options;
    QList<QStringList> m_addresses;
    LabelAlignment m_alignment;
    int m_startSlot;
};

} // namespace envelopia
