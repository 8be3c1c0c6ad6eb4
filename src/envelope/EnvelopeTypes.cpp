/*
 * Supplies the built-in properties of the numbered envelope slots, in USA and metric form, and
 * picks the picture that suits an envelope's size. A slot's table row gives its caption, size and
 * font sizes; a default record is made by storing the size first and then deriving positions,
 * fonts and content from it.
 */
#include "envelope/EnvelopeTypes.h"

#include "core/AppConfig.h"

namespace envelopia {
namespace {

struct SlotDefaults {
    const char *usaCaption;
    const char *metricCaption;
    float usaLength, usaHeight;
    float metricLength, metricHeight; // the millimetre sizes in inches
    int returnSize, addressSize, noteSize;
};

const SlotDefaults kSlots[kSlotCount] = {
    {" Business ", " DL ", 9.5f, 4.12f, 8.66f, 4.33f, 12, 14, 12},
    {" Personal ", " C6 ", 6.5f, 3.62f, 6.38f, 4.49f, 12, 14, 12},
    {" Catalog ", " C5 ", 9.5f, 6.5f, 9.0f, 6.38f, 14, 14, 12},
    {" Invitation ", " C7 ", 5.75f, 4.375f, 4.49f, 3.19f, 10, 12, 10},
};

// Slots count from 1, the table from 0. The assertion is gone in builds without debug checks, so
// callers must keep to the range themselves.
const SlotDefaults &slotDefaults(int slot)
{
    Q_ASSERT(slot >= 1 && slot <= kSlotCount);
    return kSlots[slot - 1];
}

} // namespace

QString builtinCaption(int slot, bool metric)
{
    const SlotDefaults &d = slotDefaults(slot);
    return QString::fromLatin1(metric ? d.metricCaption : d.usaCaption);
}

QString slotCaption(int slot, bool metric, const AppConfig &config)
{
    // The second index is 0 for USA and 1 for metric, so a caption stored for one mode does not
    // show in the other.
    const QString &stored = config.captions[slot - 1][metric ? 1 : 0];
    return stored.isEmpty() ? builtinCaption(slot, metric) : stored;
}

QSizeF defaultSlotSize(int slot, bool metric)
{
    const SlotDefaults &d = slotDefaults(slot);
    return metric ? QSizeF(d.metricLength, d.metricHeight) : QSizeF(d.usaLength, d.usaHeight);
}

TEnvelopeSettings defaultSlotRecord(int slot, bool metric)
{
    TEnvelopeSettings record;
    applySlotDefaults(record, slot, metric);
    return record;
}

// On a record already in use, PageX, PageY and SpareFont keep their values.
void applySlotDefaults(TEnvelopeSettings &record, int slot, bool metric)
{
    const SlotDefaults &d = slotDefaults(slot);
    record.EnvLength = metric ? d.metricLength : d.usaLength;
    record.EnvHeight = metric ? d.metricHeight : d.usaHeight;
    DefaultPositions(record);
    // The row's sizes are only a request: the USA Personal slot asks for 12 and 14, but at 23.53
    // square inches it ends up with 11 and 12, not bold.
    DefaultFonts(record, d.returnSize, d.addressSize, d.noteSize);
    DefaultContent(record);
}

SlotRecords defaultSlotRecords(bool metric)
{
    SlotRecords records;
    for (int slot = 1; slot <= kSlotCount; ++slot)
        records[slot - 1] = defaultSlotRecord(slot, metric);
    return records;
}

ModeFiles modeFiles(bool metric)
{
    return metric ? ModeFiles{"ENVMET.DAT", "LABMET.DAT", 9} : ModeFiles{"ENVUS.DAT", "LABUS.DAT", 1};
}

// Height splits first at 4.75, then length decides. A 5.75-inch Invitation falls just under the
// 5.76 limit and gets Card, while a C6 of 6.38 by 4.49 gets Personal.
EnvelopePicture envelopePictureFor(float length, float height)
{
    const bool tall = height >= 4.75f;
    if (length >= 6.6f)
        return tall ? EnvelopePicture::Catalog : EnvelopePicture::Business;
    if (tall)
        return EnvelopePicture::Tall;
    return length > 5.76f ? EnvelopePicture::Personal : EnvelopePicture::Card;
}

const char *envelopePictureName(EnvelopePicture picture)
{
    switch (picture) {
    case EnvelopePicture::Business: return "BUSINESS_BMP";
    case EnvelopePicture::Catalog: return "CATALOG_BMP";
    case EnvelopePicture::Tall: return "TALL_BMP";
    case EnvelopePicture::Personal: return "PERSONAL_BMP";
    case EnvelopePicture::Card: return "CARD_BMP";
    }
    // Reached only by a value outside the enumerators above.
    return "BUSINESS_BMP";
}

} // namespace envelopia
