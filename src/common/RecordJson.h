#pragma once
// A record as a JSON object keyed by its field names, for the inspect
// command: fonts are nested objects; sizes are the shortest decimals that
// read back as the stored single-precision values; a value that is not a
// number is null.
#include "common/RecordLayout.h"

#include <QJsonObject>
#include <functional>

namespace envelopia {

QJsonObject recordJson(const std::function<void(RecordFieldVisitor &)> &visitFields);

} // namespace envelopia
