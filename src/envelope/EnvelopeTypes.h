#pragma once
// The four envelope slots: their built-in captions and sizes in each mode,
// the files each mode uses, and the picture of each slot's button.
#include "envelope/EnvelopeSettings.h"

#include <QSizeF>
#include <QString>
#include <array>

namespace envelopia {

struct AppConfig;

constexpr int kSlotCount = 4;
using SlotRecords = std::array<TEnvelopeSettings, kSlotCount>;

// Slot 1 to 4. Built-in captions carry a space at each end.
QString builtinCaption(int slot, bool metric);
// The caption stored for the slot and mode, or the built-in one.
QString slotCaption(int slot, bool metric, const AppConfig &config);
// Length x height in inches.
QSizeF defaultSlotSize(int slot, bool metric);
// Size by slot and mode, then default positions, fonts and content.
TEnvelopeSettings defaultSlotRecord(int slot, bool metric);
// Puts the slot's size, positions, fonts and content flags to their
// defaults in place; the page placement and the spare font are not
// defaults and stay as they are.
void applySlotDefaults(TEnvelopeSettings &record, int slot, bool metric);
SlotRecords defaultSlotRecords(bool metric);

struct ModeFiles {
    const char *envelopeData;
    const char *labelData;
    int labelPaperSize; // printer paper size code: 1 Letter, 9 A4
};
ModeFiles modeFiles(bool metric);

enum class EnvelopePicture { Business, Catalog, Tall, Personal, Card };
EnvelopePicture envelopePictureFor(float length, float height);
// The name of the button picture ("BUSINESS_BMP" ...).
const char *envelopePictureName(EnvelopePicture picture);

} // namespace envelopia
