/*
 * Offers inches or millimetres as two exclusive radio buttons and converts lengths between stored
 * inches and text in the checked unit. The checked button is the sole state, so shown and read
 * follow a change at once; texts already typed change only through convertTexts.
 */
#include "platform/ui/UnitSwitch.h"

#include "common/Units.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace envelopia {

UnitSwitch::UnitSwitch(bool millimetres, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rgMM"));
    m_inches = new QRadioButton(QStringLiteral(" inches"));
    m_mm = new QRadioButton(QStringLiteral(" mm"));
    auto *group = new QButtonGroup(this);
    group->addButton(m_inches);
    group->addButton(m_mm);
    (millimetres ? m_mm : m_inches)->setChecked(true);
    // Connected after the first setChecked, so construction emits nothing. One button suffices:
    // the group is exclusive, so mm toggles on a switch either way.
    connect(m_mm, &QRadioButton::toggled, this, &UnitSwitch::switched);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_inches);
    layout->addWidget(m_mm);
    layout->addStretch(1);
}

bool UnitSwitch::millimetres() const
{
    return m_mm->isChecked();
}

void UnitSwitch::setMillimetres(bool on)
{
    (on ? m_mm : m_inches)->setChecked(true);
}

QString UnitSwitch::shown(double inches) const
{
    return FormatUnits(millimetres() ? 1 : 0, inches);
}

float UnitSwitch::read(const QString &text) const
{
    return toStoredInches(ParseUnits(text, millimetres() ? 1 : 0));
}

void convertTexts(const QList<QLineEdit *> &fields, bool toMillimetres)
{
    for (QLineEdit *field : fields)
        field->setText(ConvertUnitsText(field->text(), toMillimetres));
}

} // namespace envelopia
