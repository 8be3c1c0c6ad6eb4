#pragma once
// pnlEnv: the envelope drawn to scale, with the return address, delivery
// address, note, logo and bar code where they will print.
#include "platform/ui/EightBitInput.h"
#include "envelope/EnvelopeSettings.h"
#include "envelope/EnvelopeViewGeometry.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QTextEdit;

namespace envelopia {

class BarcodePreview;

// What the envelope and label views share: a borderless address box that
// never wraps, white paper behind the items, and a record's font at the
// view's scale.
EightBitTextEdit *viewTextBox(const char *name, QWidget *parent);
void usePaperColours(QWidget *view);
QFont viewFont(const TFontSpec &font, double scale);

class EnvelopeView : public QWidget {
    Q_OBJECT
public:
    explicit EnvelopeView(QWidget *parent = nullptr);

    EightBitTextEdit *returnMemo() const { return m_returnMemo; }
    EightBitTextEdit *addressMemo() const { return m_addressMemo; }
    // The lines of the two address boxes (none for an empty box).
    QStringList returnLines() const;
    QStringList deliveryLines() const;
    QLineEdit *noteEdit() const { return m_note; }
    QLabel *logoPanel() const { return m_logo; }
    BarcodePreview *barcode() const { return m_barcode; }
    QWidget *returnCover() const { return m_noGood; }

    // Places every item for the record in an area of the given size.
    void layoutFor(const TEnvelopeSettings &record, QSize area, bool shiftReturnForLogo);
    void setLogoPicture(const QImage &picture);
    void setOutlined(bool on);
    // Solid borders around the boxes while an item is being placed; off,
    // the outline setting shows again.
    void setBordered(bool on);
    // Centred or left-aligned delivery address lines; lines never wrap.
    void setAddressCentred(bool centred);
    bool outlined() const { return m_outlined; }
    const EnvelopeViewScale &scale() const { return m_scale; }
    // Keeps a text box as wide as its longest line and as high as its lines.
    void fitTextBox(QTextEdit *box);
    // Keeps the note field as wide as its text and three more letters.
    void fitNoteField();

private:
    void applyBorders();

    EightBitTextEdit *m_returnMemo;
    EightBitTextEdit *m_addressMemo;
    QLineEdit *m_note;
    QLabel *m_logo;
    BarcodePreview *m_barcode;
    QWidget *m_noGood;
    EnvelopeViewScale m_scale;
    bool m_outlined = false;
    bool m_bordered = false;
};

} // namespace envelopia
