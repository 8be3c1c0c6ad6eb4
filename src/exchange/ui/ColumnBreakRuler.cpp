/*
 * Draws the first lines of a fixed-width file on a character grid and lets the mouse place, move
 * and remove column breaks. A break is stored as the number of characters to its left, and small
 * helpers convert between that and pixels. Outside a drag the list stays sorted, free of
 * duplicates and capped in length. breaksChanged reports mouse edits but not setBreaks, so an
 * owner can set breaks without hearing its own change.
 */
#include "exchange/ui/ColumnBreakRuler.h"

#include "exchange/ImportFormat.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace envelopia {

namespace {
constexpr int kMaxColumns = 3000;
}

ColumnBreakRuler::ColumnBreakRuler(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ColumnBreakRuler"));
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Kept at 1 or more because it is a divisor in columnAt and in the drag.
    m_charWidth = qMax(1, fontMetrics().horizontalAdvance(u'M'));
    m_lineHeight = fontMetrics().height();
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void ColumnBreakRuler::setLines(const QStringList &lines)
{
    m_lines = lines;
    updateGeometry();
    // The import form's scroll area does not resize its widget, so the ruler has to take its new
    // size itself.
    resize(sizeHint());
    update();
}

void ColumnBreakRuler::setBreaks(const QList<int> &breaks)
{
    m_breaks = breaks;
    normalise();
    update();
}

QSize ColumnBreakRuler::sizeHint() const
{
    int longest = 0;
    for (const QString &line : m_lines)
        longest = qMax(longest, int(line.size()));
    return {qMin(longest + 2, kMaxColumns) * m_charWidth, kTop + int(m_lines.size() + 1) * m_lineHeight};
}

int ColumnBreakRuler::columnAt(int x) const
{
    // With 8 pixels per character, x 0 to 7 is column 1 and x 8 is column 2. xAfter(1) is 8, the
    // right edge of column 1, so a click puts the break behind the character clicked.
    return qBound(1, x / m_charWidth + 1, kMaxColumns);
}

int ColumnBreakRuler::xAfter(int column) const
{
    return column * m_charWidth;
}

int ColumnBreakRuler::breakNear(int x) const
{
    for (int i = 0; i < m_breaks.size(); ++i) {
        if (std::abs(xAfter(m_breaks[i]) - x) <= 3)
            return i;
    }
    return -1;
}

void ColumnBreakRuler::normalise()
{
    std::sort(m_breaks.begin(), m_breaks.end());
    m_breaks.erase(std::unique(m_breaks.begin(), m_breaks.end()), m_breaks.end());
    // The list is sorted by now, so the rightmost breaks are the ones dropped.
    while (m_breaks.size() > kMaxColumnBreaks)
        m_breaks.removeLast();
}

void ColumnBreakRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    for (int row = 0; row < m_lines.size(); ++row) {
        const QString line = m_lines[row].left(kMaxColumns);
        // Drawn one character per fixed cell, so the text stays aligned with the breaks whatever
        // the glyph widths.
        for (int column = 0; column < line.size(); ++column)
            painter.drawText(QRect(column * m_charWidth, kTop + row * m_lineHeight, m_charWidth, m_lineHeight),
                             Qt::AlignCenter, line.mid(column, 1));
    }
    painter.setPen(Qt::red);
    painter.setBrush(Qt::red);
    for (const int b : m_breaks) {
        const int x = xAfter(b);
        painter.drawLine(x, kTop, x, height());
        const QPoint triangle[] = {{x - 4, 0}, {x + 4, 0}, {x, kTop - 2}};
        painter.drawPolygon(triangle, 3);
    }
}

void ColumnBreakRuler::mousePressEvent(QMouseEvent *event)
{
    const int x = event->position().toPoint().x();
    m_dragged = breakNear(x);
    if (m_dragged < 0) {
        m_breaks << columnAt(x);
        normalise();
        update();
        emit breaksChanged();
    }
}

void ColumnBreakRuler::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragged < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    // Half a width is added to round to the nearest character edge: at 8 pixels, x 19 gives 2 and
    // x 20 gives 3. Sorting waits for the release, since it could make m_dragged name another
    // break.
    m_breaks[m_dragged] = qMax(1, (event->position().toPoint().x() + m_charWidth / 2) / m_charWidth);
    update();
}

void ColumnBreakRuler::mouseReleaseEvent(QMouseEvent *)
{
    if (m_dragged < 0)
        return;
    m_dragged = -1;
    // Two breaks that meet become one.
    normalise();
    update();
    emit breaksChanged();
}

void ColumnBreakRuler::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int near = breakNear(event->position().toPoint().x());
    if (near < 0)
        return;
    m_breaks.removeAt(near);
    m_dragged = -1;
    update();
    emit breaksChanged();
}

} // namespace envelopia
