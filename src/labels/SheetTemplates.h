#pragma once
// The label-template database that Linux distributions ship for label
// programs: XML files of `Template` elements (brand, part, paper size,
// `Label-rectangle` with its `Layout`s, `Alias` elements and `equiv`
// references), lengths in in, mm, cm, pt or pc. Only rectangular labels
// with one layout of 1 to 80 labels on Letter, Legal or A4 are taken;
// the others are counted as skipped. A damaged file gives what was read
// before the damage and a problem, never more.
#include "labels/SheetCatalogue.h"

#include <QByteArrayView>
#include <QMap>

namespace envelopia {

struct SheetTemplateReading {
    QList<SheetEntry> entries;
    int skipped = 0;
    QMap<QString, int> skippedFor; // how many templates were skipped for each reason
    QString problem; // why the file stopped being read; empty when whole
};
SheetTemplateReading readSheetTemplates(QByteArrayView xml, const QString &source);
// A length as the templates write it ("2.625in", "66.7mm", "12pt", plain
// points; an empty one is 0); nullopt for no length.
std::optional<double> templateLengthInches(QStringView text);

} // namespace envelopia
