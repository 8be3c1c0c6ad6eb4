#pragma once
// Whether a window shows every caption whole: each visible label, button
// and box at least as wide as its own text asks for. Word-wrapped labels
// and pictures are left out (they are meant to take the width they get).
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace envelopia::test {

inline QStringList cutCaptions(const QWidget &window)
{
    QStringList cut;
    const auto check = [&cut, &window](const QWidget *w, const QString &text) {
        if (text.isEmpty() || !w->isVisibleTo(&window))
            return;
        if (w->width() < w->minimumSizeHint().width())
            cut << QStringLiteral("%1 \"%2\" (%3 < %4 px)").arg(w->objectName(), text).arg(w->width()).arg(w->minimumSizeHint().width());
    };
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (!label->wordWrap() && label->pixmap().isNull())
            check(label, label->text());
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
        check(button, button->text());
    return cut;
}

// The application's font made larger for the life of the object.
class LargerFont {
public:
    explicit LargerFont(double factor) : m_normal(QApplication::font())
    {
        QFont larger = m_normal;
        larger.setPointSizeF(m_normal.pointSizeF() * factor);
        QApplication::setFont(larger);
    }
    ~LargerFont() { QApplication::setFont(m_normal); }
    LargerFont(const LargerFont &) = delete;
    LargerFont &operator=(const LargerFont &) = delete;

private:
    QFont m_normal;
};

} // namespace envelopia::test
