/*
 * Holds back tool-tip events while hints are off, and overrides two style details: the tip delay
 * and the overflow arrows. The filter acts only on objects it is installed on.
 */
#include "platform/ui/HintSwitch.h"

#include "platform/ui/MoreArrowsIcon.h"

#include <QEvent>

namespace envelopia {

HintSwitch::HintSwitch(QObject *parent) : QObject(parent) {}

bool HintSwitch::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true ends the event here, so the widget never gets to show its tip.
    if (event->type() == QEvent::ToolTip && !m_shown)
        return true;
    return QObject::eventFilter(watched, event);
}

int HintDelayStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                              QStyleHintReturn *returnData) const
{
    // In milliseconds; other hints keep the base style's values.
    if (hint == SH_ToolTip_WakeUpDelay)
        return 400;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QIcon HintDelayStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    if (icon == SP_ToolBarHorizontalExtensionButton)
        return moreArrowsIcon(false);
    if (icon == SP_ToolBarVerticalExtensionButton)
        return moreArrowsIcon(true);
    return QProxyStyle::standardIcon(icon, option, widget);
}

} // namespace envelopia
