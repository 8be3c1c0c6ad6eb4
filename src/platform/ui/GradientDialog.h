#pragma once
#include <QDialog>

namespace envelopia {

// A dialog window on the program's blue bands, with light text.
class GradientDialog : public QDialog {
    Q_OBJECT
public:
    explicit GradientDialog(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace envelopia
