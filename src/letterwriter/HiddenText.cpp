/*
 * Stores hidden text in a custom format property; each call appends, so pieces met before one
 * character keep their order.
 */
#include "letterwriter/HiddenText.h"

namespace envelopia {
namespace {

constexpr int kHiddenProperty = QTextFormat::UserProperty + 0x5e10;

} // namespace

void keepHiddenText(QTextFormat &format, const QString &hidden)
{
    format.setProperty(kHiddenProperty, hiddenText(format) + hidden);
}

QString hiddenText(const QTextFormat &format)
{
    return format.property(kHiddenProperty).toString();
}

} // namespace envelopia
