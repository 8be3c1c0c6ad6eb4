/*
 * Lays a see-through frame over one control, through which the user moves or resizes it.
 * AttachControl() makes the frame a sibling of the control, and setBounds() passes each later
 * change of the frame on to the control. Hovering picks the handle, a press records the start,
 * dragging moves only a rubber band, and the release applies the result; arrow keys act at once.
 * Presses and releases the frame has no use for go to the widget beneath it.
 */
#include "platform/ui/StretchMove.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

namespace envelopia {
namespace {

constexpr int kSquare = 5;
const QSize kIdleSize(24, 24);

} // namespace

TMyStretchMove::TMyStretchMove(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MyStretchMove1"));
    // Only the frame is drawn: the held control shows through.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events would come only while a button is down, and hovering could not
    // pick a handle.
    setMouseTracking(true);
    DetachAll();
}

void TMyStretchMove::AttachControl(QWidget *control)
{
    if (!control)
        return;
    // A top-level window has no parent area in which the frame could lie beside it.
    if (control->isWindow())
        throw EBadChild();
    if (HasControl())
        DetachAll();
    // Under the same parent, the geometries of frame and control use the same coordinates.
    // Changing the parent hides a widget, hence the show() below.
    setParent(control->parentWidget());
    m_control = control;
    m_handle = MoveHandle;
    m_dragging = false;
    // Not through setBounds(), which would take the jump from the frame's old place as a move and
    // shift the newly held control by it.
    setGeometry(frameAround(control->geometry()));
    setEnabled(true);
    show();
    raise();
    setFocus();
    updateCursor();
}

void TMyStretchMove::DetachAll()
{
    m_control = nullptr;
    m_locked = false;
    m_dragging = false;
    if (m_band)
        m_band->hide();
    // The control was let go above, so this shrinks the frame alone.
    resize(kIdleSize);
    setEnabled(false);
    hide();
}

void TMyStretchMove::setBounds(const QRect &bounds)
{
    if (m_locked)
        return;
    if (m_control) {
        const QRect now = geometry();
        const QRect c = m_control->geometry();
        // Applies the difference, not the frame's own size: when the frame goes from x 8, width 54
        // to x 18, width 64, a control at x 10, width 50 goes to x 20, width 60. This must come
        // before the frame itself moves, as the old geometry is needed.
        m_control->setGeometry(c.x() + bounds.x() - now.x(), c.y() + bounds.y() - now.y(),
                               c.width() + bounds.width() - now.width(), c.height() + bounds.height() - now.height());
    }
    setGeometry(bounds);
}

void TMyStretchMove::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void TMyStretchMove::setResizing(bool on)
{
    m_resizing = on;
    update();
}

void TMyStretchMove::paintEvent(QPaintEvent *)
{
    if (!m_control)
        return;
    QPainter painter(this);
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so the full
    // rectangle would lose its right and bottom edges.
    const QRect grown = rect().adjusted(0, 0, -1, -1);
    if (!m_resizing) {
        painter.setPen(m_color);
        painter.drawRect(grown);
        return;
    }
    const int w = grown.width() + 1;
    const int h = grown.height() + 1;
    const int right = w - kSquare;
    const int bottom = h - kSquare;
    for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
        painter.fillRect(QRect(corner, QSize(kSquare, kSquare)), m_color);
    // Centres a square of 5: in a width of 54 it starts at 25 and covers 25 to 29.
    const int midX = w / 2 - 2;
    const int midY = h / 2 - 2;
    for (const QPoint middle : {QPoint(midX, 0), QPoint(midX, bottom), QPoint(0, midY), QPoint(right, midY)})
        painter.fillRect(QRect(middle, QSize(kSquare, kSquare)), m_color);
}

void TMyStretchMove::updateCursor()
{
    if (m_locked) {
        setCursor(Qt::ForbiddenCursor);
        return;
    }
    switch (m_handle) {
    case TopLeft:
    case BottomRight:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case TopRight:
    case BottomLeft:
        setCursor(Qt::SizeBDiagCursor);
        break;
    case TopMiddle:
    case BottomMiddle:
        setCursor(Qt::SizeVerCursor);
        break;
    case LeftMiddle:
    case RightMiddle:
        setCursor(Qt::SizeHorCursor);
        break;
    case MoveHandle:
        setCursor(m_resizing ? Qt::ArrowCursor : Qt::OpenHandCursor);
        break;
    }
}

void TMyStretchMove::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // The held control's rectangle grown by 2 on every side, in frame terms.
    const QRect inside = rect().adjusted(0, 0, -1, -1);
    if (event->button() != Qt::LeftButton || !inside.contains(p) || m_locked || !m_control) {
        passOn(event);
        return;
    }
    // In the frame's own coordinates. The handle is the one picked by the last hover, or the move
    // handle just after attaching, and it stays the same for the whole drag.
    m_start = p;
    m_dragging = true;
}

void TMyStretchMove::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || m_locked) {
        if (m_control)
            m_handle = handleAt(event->position().toPoint(), size(), m_resizing);
        updateCursor();
        return;
    }
    const QPoint p = clampToParent(event->position().toPoint(), pos(), parentWidget()->size());
    if (m_handle == MoveHandle)
        setCursor(Qt::ClosedHandCursor);
    // The frame stays put during the drag, so geometry() and m_start remain a fixed base and each
    // move is worked out from the start, without adding up rounding from the grid.
    showRubberBand(boundsAfterDrag(geometry(), m_handle, m_start, p, m_grid));
}

void TMyStretchMove::showRubberBand(const QRect &bounds)
{
    if (!m_band)
        m_band = new QRubberBand(QRubberBand::Rectangle, parentWidget());
    // The frame may have been attached under another parent since the band was made, and the
    // bounds are in the present parent's coordinates.
    m_band->setParent(parentWidget());
    // Two pixels in on each side, so the band shows the control's future outline rather than the
    // frame's.
    m_band->setGeometry(QRect(bounds.topLeft() + QPoint(2, 2), bounds.bottomRight() - QPoint(2, 2)));
    m_band->show();
    m_band->raise();
}

void TMyStretchMove::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging) {
        passOn(event);
        return;
    }
    const QPoint p = clampToParent(event->position().toPoint(), pos(), parentWidget()->size());
    // A click without movement changes nothing, yet released() is still emitted below.
    if (p != m_start)
        setBounds(boundsAfterDrag(geometry(), m_handle, m_start, p, m_grid));
    if (m_band)
        m_band->hide();
    m_dragging = false;
    setFocus();
    updateCursor();
    // Comes last, so a listener sees the new geometry and no drag in progress.
    emit released();
}

void TMyStretchMove::keyPressEvent(QKeyEvent *event)
{
    const QRect g = geometry();
    switch (event->key()) {
    case Qt::Key_Left:
        // Moves the control along by one pixel, without the grid; setBounds() ignores it while
        // locked.
        setBounds(g.translated(-1, 0));
        break;
    case Qt::Key_Right:
        setBounds(g.translated(1, 0));
        break;
    case Qt::Key_Up:
        setBounds(g.translated(0, -1));
        break;
    case Qt::Key_Down:
        setBounds(g.translated(0, 1));
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A click where the frame is: the move ends without a change.
        emit released();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TMyStretchMove::passOn(QMouseEvent *event)
{
    // To the topmost other item of the parent under the pointer, or to the
    // parent itself.
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    const QPoint inParent = mapToParent(event->position().toPoint());
    QWidget *target = parent;
    const QObjectList &children = parent->children();
    // Qt keeps children in stacking order with the topmost last, so the search runs backwards and
    // stops at the first hit.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *child = qobject_cast<QWidget *>(*it);
        // Leaves out layouts and other non-widgets, the frame itself, which would get its own
        // event back, and the rubber band.
        if (child && child != this && child != m_band && child->isVisible() && child->geometry().contains(inParent)) {
            target = child;
            break;
        }
    }
    // Only direct children are searched, so their position in the parent is enough to convert the
    // point.
    const QPoint local = target == parent ? inParent : inParent - target->pos();
    // A new event is needed because the original's position is relative to the frame. It can live
    // on the stack, since sendEvent() returns only after delivery.
    QMouseEvent copy(event->type(), QPointF(local), event->scenePosition(), event->globalPosition(), event->button(),
                     event->buttons(), event->modifiers());
    QApplication::sendEvent(target, &copy);
}

} // namespace envelopia
