#include "common/RecordJson.h"

#include <charconv>
#include <cmath>
#include <string>

namespace envelopia {
namespace {

QJsonValue numberJson(double value)
{
    if (!std::isfinite(value))
        return QJsonValue(QJsonValue::Null);
    // The value came from a float: print its shortest float form so 4.12
    // shows as 4.12 and not as the double nearest to the float.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, float(value));
    return std::stod(std::string(buffer, result.ptr));
}

class JsonBuilder : public RecordFieldVisitor {
public:
    void number(const char *name, double value) override { object[QLatin1String(name)] = numberJson(value); }
    void font(const char *name, const TFontSpec &font) override
    {
        object[QLatin1String(name)] = QJsonObject{{QStringLiteral("Name"), font.Name},
                                                  {QStringLiteral("Size"), font.Size},
                                                  {QStringLiteral("Style"), font.Style},
                                                  {QStringLiteral("Color"), font.Color}};
    }
    void text(const char *name, const QString &value) override { object[QLatin1String(name)] = value; }

    QJsonObject object;
};

} // namespace

QJsonObject recordJson(const std::function<void(RecordFieldVisitor &)> &visitFields)
{
    JsonBuilder builder;
    visitFields(builder);
    return builder.object;
}

} // namespace envelopia
