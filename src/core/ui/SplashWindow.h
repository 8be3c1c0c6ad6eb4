#pragma once
#include <QWidget>

namespace envelopia {

// Shown while the main window loads; closed when the main window first shows.
class SplashWindow : public QWidget {
    Q_OBJECT
public:
    SplashWindow();

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace envelopia
