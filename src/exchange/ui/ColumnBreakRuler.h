#pragma once
// The fixed-length preview: the file's first lines one character per column,
// each column break a vertical line with a small triangle on top. A click
// adds a break after the column clicked, a double click on a break removes
// it, dragging a break moves it.
#include <QStringList>
#include <QWidget>

namespace envelopia {

class ColumnBreakRuler : public QWidget {
    Q_OBJECT
public:
    explicit ColumnBreakRuler(QWidget *parent = nullptr);

    void setLines(const QStringList &lines);
    void setBreaks(const QList<int> &breaks);
    const QList<int> &breaks() const { return m_breaks; }
    // The column (1-based) under x, and the x of the line after column n.
    int columnAt(int x) const;
    int xAfter(int column) const;

signals:
    void breaksChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    QSize sizeHint() const override;

private:
    int breakNear(int x) const;
    void normalise();

    QStringList m_lines;
    QList<int> m_breaks;
    int m_dragged = -1; // index into m_breaks
    int m_charWidth = 8;
    int m_lineHeight = 14;
    static constexpr int kTop = 10;
};

} // namespace envelopia
