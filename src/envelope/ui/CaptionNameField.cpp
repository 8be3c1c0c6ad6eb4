#include "envelope/ui/CaptionNameField.h"


#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>

namespace envelopia {

CaptionNameField::CaptionNameField(std::function<QString()> dimensions, QWidget *parent)
    : QWidget(parent), m_dimensions(std::move(dimensions))
{
    m_field = new QLineEdit;
    m_field->setObjectName(QStringLiteral("edCaptionName"));
    m_field->setMaxLength(kTypedLength); // any script: the configuration file is UTF-8
    // Wide enough for the longest name it takes: a metric size written out.
    m_field->setMinimumWidth(m_field->fontMetrics().horizontalAdvance(QStringLiteral("000.0mm x 000.0mm")) + 16);
    m_useDimensions = new QCheckBox(QStringLiteral("Use Dimensions for Name"));
    connect(m_useDimensions, &QCheckBox::toggled, this, &CaptionNameField::dimensionsToggled);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field, 1);
    layout->addWidget(m_useDimensions);
}

QString CaptionNameField::text() const
{
    return m_field->text();
}

void CaptionNameField::setText(const QString &text)
{
    const QSignalBlocker quiet(m_useDimensions);
    m_useDimensions->setChecked(false);
    // A longer stored name (one made from dimensions) is shown whole.
    m_field->setMaxLength(qMax(kTypedLength, int(text.size())));
    m_field->setText(text);
}

void CaptionNameField::dimensionsToggled(bool on)
{
    if (on) {
        m_typed = m_field->text();
        m_field->setMaxLength(32767);
        m_field->setText(m_dimensions());
    } else {
        m_field->setText(m_typed);
        m_field->setMaxLength(kTypedLength);
    }
}

} // namespace envelopia
