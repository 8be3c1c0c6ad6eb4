#pragma once
#include "envelope/EnvelopeSettings.h"

#include <QJsonObject>

namespace envelopia {

// The record as a JSON object keyed by its field names; fonts are nested
// objects. Sizes are given as the shortest decimals that read back as the
// stored single-precision values; a value that is not a number is null.
QJsonObject envelopeSettingsJson(const TEnvelopeSettings &record);

} // namespace envelopia
