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
    // The label as the print engine draws it, at the view's scale: the view
    // shows it, and its boxes, logo and bar code are only there to be typed
    // in and moved (a box shows its own text while it is being typed in).
    void setFace(const QImage &face);
    // The logo picture, shown on its own only while items are moved (the
    // face shows it otherwise).
    void setLogoPicture(const QPixmap &picture);
    const QImage &face() const { return m_face; }
    void setOutlined(bool on);
    bool outlined() const { return m_outlined; }
    // On while an item is moved: the items show themselves (the face, drawn
    // from the stored places, would show them where they were).
    void setBordered(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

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
    QImage m_face;
    QPixmap m_logoPicture;
};

} // namespace envelopia
