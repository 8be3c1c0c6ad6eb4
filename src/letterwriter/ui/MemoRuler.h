#pragma once
// The ruler above the letter: inches or centimetres from the text's left
// edge across the page's text width, following the editor's zoom and
// scrolling, with the caret paragraph's indents marked.
#include <QWidget>

namespace envelopia {

class MemoEditor;

class MemoRuler : public QWidget {
    Q_OBJECT
public:
    explicit MemoRuler(MemoEditor &editor, QWidget *parent = nullptr);
    void setMetric(bool metric);
    bool isMetric() const { return m_metric; }
    void setTextWidth(double units);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MemoEditor &m_editor;
    bool m_metric = false;
    double m_textWidth = 565;
};

} // namespace envelopia
