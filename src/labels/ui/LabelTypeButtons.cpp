/*
 * Builds a grid of tool buttons, one for each label type, and turns a click into typeClicked with
 * the type's number. The buttons start without text or picture until refresh() fills them from the
 * label data. Colour is kept apart from that: refresh() leaves the style sheets alone, so a mark
 * outlasts it, and a click recolours nothing until the owner calls mark().
 */
#include "labels/ui/LabelTypeButtons.h"

#include "envelope/EnvelopeTypes.h"
#include "labels/SheetCatalogue.h"

#include "labels/LabelData.h"
#include "labels/LabelSheetPictures.h"
#include "labels/LabelTypes.h"
#include "platform/ui/ReadableColour.h"

#include <QGridLayout>
#include <QToolButton>

namespace envelopia {

LabelTypeButtons::LabelTypeButtons(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int type = 0; type < kLabelTypeCount; ++type) {
        auto *b = new QToolButton;
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(36, 48));
        b->setMinimumWidth(96);
        connect(b, &QToolButton::clicked, this, [this, type] { emit typeClicked(type); });
        // Four to a row: type 5 lands in row 1, column 1.
        grid->addWidget(b, type / 4, type % 4);
        m_buttons[std::size_t(type)] = b;
    }
    mark(-1);
}

void LabelTypeButtons::refresh(const LabelData &labels, bool metric, const SheetCatalogue *catalogue)
{
    const qreal ratio = devicePixelRatioF();
    for (int type = 0; type < kLabelTypeCount; ++type) {
        const LabelButtonFace face = labelButtonFace(type, labels.type(type), metric);
        QToolButton *b = button(type);
        b->setObjectName(face.objectName);
        const std::optional<SheetEntry> sheet =
            catalogue ? catalogue->matching(labels.type(type), labels.paperOf(type)) : std::nullopt;
        // The landscape type shows its plain caption even when a catalogue sheet matches.
        b->setText(sheet && type != kLandscapeLabelType ? face.caption + u'\n' + sheet->name() : face.caption);
        b->setToolTip(face.hint);
        // Drawn in device pixels and then tagged with the ratio, so it stays sharp: at ratio 2 a
        // size of 96 is asked for and shows as 48.
        QImage picture = drawLabelSheetPicture(face.picture, int(48 * ratio));
        picture.setDevicePixelRatio(ratio);
        b->setIcon(QPixmap::fromImage(picture));
    }
}

void LabelTypeButtons::mark(int type)
{
    for (int i = 0; i < kLabelTypeCount; ++i)
        button(i)->setStyleSheet(i == type ? QStringLiteral("color: %1; font-weight: bold").arg(readableColourName(QStringLiteral("red")))
                                           : QStringLiteral("color: %1").arg(readableColourName(QStringLiteral("navy"))));
}

} // namespace envelopia
