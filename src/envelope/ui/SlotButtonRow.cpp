/*
 * Builds a row of four envelope buttons and turns a click on one into slotClicked with its slot
 * number. The row keeps no record of the chosen slot: its owner calls mark to colour it, and
 * refresh whenever the records or the unit change. Captions are empty until the first refresh.
 */
#include "envelope/ui/SlotButtonRow.h"

#include "core/AppConfig.h"
#include "envelope/EnvelopeData.h"
#include "envelope/EnvelopePictures.h"
#include "envelope/EnvelopeTypes.h"
#include "platform/ui/ReadableColour.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace envelopia {

SlotButtonRow::SlotButtonRow(QWidget *parent) : QWidget(parent)
{
    const char *const names[] = {"BusinessCMD", "PersonalCMD", "CatalogCMD", "CardCMD"};
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int slot = 1; slot <= 4; ++slot) {
        auto *b = new QToolButton;
        b->setObjectName(QLatin1String(names[slot - 1]));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(48, 48));
        // Wide enough for a name made of the dimensions, in either unit.
        b->setMinimumWidth(qMax(96, b->fontMetrics().horizontalAdvance(QStringLiteral(" 000.0mm x 000.0mm ")) + 12));
        // slot is captured by value, so each button sends its own number and not the loop's last
        // one.
        connect(b, &QToolButton::clicked, this, [this, slot] { emit slotClicked(slot); });
        layout->addWidget(b);
        m_buttons[std::size_t(slot - 1)] = b;
    }
    mark(0);
}

void SlotButtonRow::refresh(const EnvelopeData &envelopes, const AppConfig &settings)
{
    const bool metric = settings.flag(ConfigFlag::MetricMode);
    const qreal ratio = devicePixelRatioF();
    for (int slot = 1; slot <= 4; ++slot) {
        const TEnvelopeSettings &r = envelopes.slot(slot);
        // The picture is chosen by the envelope's size and drawn in device pixels: at a ratio of 2
        // it is 96 pixels wide but fills the 48 of the icon.
        QImage picture = drawEnvelopePicture(envelopePictureFor(r.EnvLength, r.EnvHeight), int(48 * ratio));
        picture.setDevicePixelRatio(ratio);
        button(slot)->setIcon(QPixmap::fromImage(picture));
        button(slot)->setText(slotCaption(slot, metric, settings));
    }
}

void SlotButtonRow::mark(int slot)
{
    for (int i = 1; i <= 4; ++i)
        button(i)->setStyleSheet(i == slot ? QStringLiteral("color: %1; font-weight: bold").arg(readableColourName(QStringLiteral("red")))
                                           : QStringLiteral("color: %1").arg(readableColourName(QStringLiteral("navy"))));
}

QString SlotButtonRow::caption(int slot) const
{
    // Needs a slot from 1 to 4, since button indexes with slot - 1; the 0 that mark accepts has no
    // button here.
    return button(slot)->text();
}

} // namespace envelopia
