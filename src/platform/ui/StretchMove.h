#pragma once
// TMyStretchMove: the frame laid around one item of a view so the user can
// move it (or, when resizing, pull its corners and edges) with the mouse or
// nudge it with the arrow keys. The frame moves the held control itself;
// `released` tells the owner that a drag ended so it can store the change.
#include "platform/StretchGeometry.h"

#include <QPointer>
#include <QWidget>

#include <stdexcept>

class QRubberBand;

namespace envelopia {

// A window cannot be held: only controls inside one.
class EBadChild : public std::logic_error {
public:
    EBadChild() : std::logic_error("Handles can not be attached to a Form!") {}
};

class TMyStretchMove : public QWidget {
    Q_OBJECT
public:
    explicit TMyStretchMove(QWidget *parent = nullptr);

    void AttachControl(QWidget *control);
    void DetachAll();
    bool HasControl() const { return !m_control.isNull(); }
    QWidget *control() const { return m_control; }

    // Moves or resizes the frame and the held control by the same amounts;
    // ignored while locked.
    void setBounds(const QRect &bounds);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool resizing() const { return m_resizing; }
    void setResizing(bool on);
    bool locked() const { return m_locked; }
    void setLocked(bool on) { m_locked = on; }
    StretchGrid grid() const { return m_grid; }
    void setSnapToGrid(bool on) { m_grid = on ? StretchGrid{8, 8} : StretchGrid{1, 1}; }
    bool snapToGrid() const { return m_grid.x > 1 || m_grid.y > 1; }
    // The handle a drag starting now would use.
    StretchHandle handle() const { return m_handle; }

signals:
    // A drag ended (also Enter, which ends a move where it is).
    void released();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void passOn(QMouseEvent *event);
    void showRubberBand(const QRect &bounds);
    void updateCursor();

    QPointer<QWidget> m_control;
    QColor m_color = Qt::black;
    bool m_resizing = false;
    bool m_locked = false;
    StretchGrid m_grid;
    StretchHandle m_handle = MoveHandle;
    bool m_dragging = false;
    QPoint m_start;
    QRubberBand *m_band = nullptr;
};

} // namespace envelopia
