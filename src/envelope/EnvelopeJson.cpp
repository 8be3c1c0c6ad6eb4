/*
 * Turns an envelope record into JSON by letting recordJson's visitor walk its fields.
 */
#include "envelope/EnvelopeJson.h"

#include "common/RecordJson.h"

namespace envelopia {

QJsonObject envelopeSettingsJson(const TEnvelopeSettings &record)
{
    return recordJson([&](RecordFieldVisitor &visitor) { visitFields(record, visitor); });
}

} // namespace envelopia
