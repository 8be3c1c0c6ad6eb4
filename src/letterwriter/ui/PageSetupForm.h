#pragma once
// The letter's page properties: paper size (a named size or custom) and the
// four margins, shown in inches or centimetres. It changes the letter's
// page only, never the printer.
#include "letterwriter/LetterPage.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLabel;

namespace envelopia {

class PageSetupForm : public QDialog {
    Q_OBJECT
public:
    PageSetupForm(const LetterPage &page, bool metric, QWidget *parent = nullptr);
    LetterPage page() const;
    // "inch" or "cm", as the form shows it.
    QString unitName() const;

private:
    QDoubleSpinBox *field(double twips);
    void paperChosen(int index);

    bool m_metric;
    LetterPage m_page;
    QComboBox *m_paper;
    QDoubleSpinBox *m_width;
    QDoubleSpinBox *m_height;
    QDoubleSpinBox *m_left;
    QDoubleSpinBox *m_right;
    QDoubleSpinBox *m_top;
    QDoubleSpinBox *m_bottom;
};

} // namespace envelopia
