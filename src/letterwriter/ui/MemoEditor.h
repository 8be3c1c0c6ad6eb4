#pragma once
// The letter's editing surface: Qt's rich-text editor with a zoom in per
// cent and lines wrapped either at the page's text width or at the window's
// edge. Zoom lays the document out on a measuring device of the zoomed
// resolution, so text, pictures, indents and tables all grow together.
#include <QImage>
#include <QTextEdit>

namespace envelopia {

class MemoEditor : public QTextEdit {
    Q_OBJECT
public:
    explicit MemoEditor(QWidget *parent = nullptr);
    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    // The page's text width in document units (1/96 inch).
    void setPageTextWidth(double units);
    void setWrapToWindow(bool on);
    bool wrapToWindow() const { return m_wrapToWindow; }
    // Inserts a date or the like with the attributes in force, as one change.
    void insertTextAtCaret(const QString &text);

private:
    void applyLayout();

    QImage m_measure;
    int m_zoom = 100;
    double m_pageTextWidth = 565;
    bool m_wrapToWindow = false;
};

} // namespace envelopia
