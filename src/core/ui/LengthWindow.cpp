/*
 * Sets up the unit switch and the hidden field panel that derived length windows build on, and
 * passes each unit change to their convertLengths.
 */
#include "core/ui/LengthWindow.h"

#include "core/AppContext.h"
#include "platform/ui/LengthWindowFrame.h"
#include "platform/ui/UnitSwitch.h"

#include <QLineEdit>

namespace envelopia {

LengthWindow::LengthWindow(AppContext &context, QWidget *parent)
    : GradientDialog(parent), m_context(context),
      m_units(new UnitSwitch(context.settings.flag(ConfigFlag::MetricMode))), m_panel(new QWidget)
{
    // convertLengths is pure virtual here, so the switch must not fire before the derived window
    // is constructed.
    connect(m_units, &UnitSwitch::switched, this, [this](bool toMillimetres) { convertLengths(toMillimetres); });
    m_panel->hide();
}

QLineEdit *LengthWindow::entry(const QString &name) const
{
    return fieldNamed(m_panel->findChildren<QLineEdit *>(), name);
}

void LengthWindow::setMillimetres(bool on)
{
    m_units->setMillimetres(on);
}

} // namespace envelopia
