/*
 * Turns the palette's window text white, which child labels inherit, and paints the gradient over
 * the dialog's whole area at each paint event.
 */
#include "platform/ui/GradientDialog.h"

#include "platform/ui/BlueGradient.h"

#include <QPainter>

namespace envelopia {

GradientDialog::GradientDialog(QWidget *parent) : QDialog(parent)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
}

void GradientDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBlueGradient(painter, rect());
}

} // namespace envelopia
