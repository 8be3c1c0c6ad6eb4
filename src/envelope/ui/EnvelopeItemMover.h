#pragma once
// Moving the items of the envelope view and resizing its logo with the
// mover frame. While an item is held the boxes show sample texts so that an
// empty box can be found and placed; when the frame is let go the real
// texts come back and the change is handed to the window in inches.
#include "envelope/EnvelopeItems.h"

#include <QObject>
#include <QPoint>
#include <QSize>
#include <array>

namespace envelopia {

class EnvelopeView;
class TMyStretchMove;

class EnvelopeItemMover : public QObject {
    Q_OBJECT
public:
    explicit EnvelopeItemMover(EnvelopeView &view, QObject *parent = nullptr);

    void startMove(EnvelopeItem item);
    void startResizeLogo();
    // Ends a move without storing it (another move starts, the design is
    // reset, the view is laid out again).
    void finishWithoutStoring();
    EnvelopeItem item() const { return m_item; }
    bool holding() const;
    TMyStretchMove *frame() const { return m_frame; }

signals:
    void moved(envelopia::EnvelopeItem item, double rightInches, double downInches);
    void logoResized(double widerInches, double higherInches);

private:
    QWidget *control(EnvelopeItem item) const;
    void hold(QWidget *control);
    void commit(bool store);
    void showSamples();
    void restoreTexts();

    EnvelopeView &m_view;
    TMyStretchMove *m_frame;
    EnvelopeItem m_item = EnvelopeItem::None;
    bool m_resizingLogo = false;
    bool m_samplesShown = false;
    std::array<QPoint, 5> m_startPositions{};
    QSize m_logoStartSize;
    // The real texts while the samples are shown.
    QString m_delivery;
    QString m_return;
    QString m_note;
    QString m_barcodeData;
    bool m_barcodeVisible = false;
};

} // namespace envelopia
