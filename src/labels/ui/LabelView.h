#pragma once
// pnlLabel: one label at screen scale with its return address, delivery
// address, logo and bar code where they print.
#include "labels/LabelViewGeometry.h"
#include "platform/ui/EightBitInput.h"

#include <QWidget>

class QLabel;
class QTextEdit;

namespace envelopia {

class BarcodePreview;

class LabelView : public QWidget {
    Q_OBJECT
public:
    explicit LabelView(QWidget *parent = nullptr);

    EightBitTextEdit *returnBox() const { return m_return; }
    EightBitTextEdit *addressBox() const { return m_address; }
    QLabel *logo() const { return m_logo; }
    BarcodePreview *barcode() const { return m_barcode; }

    // Sizes and places the label in `area` (its parent's free space) and
    // every item in it from the record.
    void layoutFor(const TLabelSettings &record, double pixelsPerInch, QSize area);
    double scale() const { return m_scale; }
    double pixelsPerInch() const { return m_ppi; }
    // As wide as the longest line and "WW", as high as its lines (2 to 5).
    void fitBox(QTextEdit *box);
    void setOutlined(bool on);
    bool outlined() const { return m_outlined; }
    void setBordered(bool on);

private:
    void applyBorders();

    EightBitTextEdit *m_return;
    EightBitTextEdit *m_address;
    QLabel *m_logo;
    BarcodePreview *m_barcode;
    double m_scale = 1.0;
    double m_ppi = 96.0;
    bool m_outlined = false;
    bool m_bordered = false;
};

} // namespace envelopia
