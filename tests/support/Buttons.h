#pragma once
// The push button of a window that carries a caption, as a user finds it.
#include <QPushButton>
#include <QWidget>

namespace envelopia::test {

inline QPushButton *buttonCaptioned(const QWidget &window, const QString &caption)
{
    for (QPushButton *b : window.findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

} // namespace envelopia::test
