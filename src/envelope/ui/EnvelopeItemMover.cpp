/*
 * Shows the user a movable frame over one envelope item and turns the finished drag into a change
 * in inches. A start method first ends whatever was held, records where the items or the logo
 * stand, then attaches the frame. The frame's release leads to commit(true), while
 * finishWithoutStoring leads to commit(false), so both endings share one clean-up. Sample texts
 * replace the real ones during a move but not during a logo resize.
 */
#include "envelope/ui/EnvelopeItemMover.h"

#include "envelope/ui/BarcodePreview.h"
#include "envelope/ui/EnvelopeView.h"
#include "platform/ui/StretchMove.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextEdit>

namespace envelopia {
namespace {

const QColor kMoveColour(Qt::red);
const QColor kResizeColour(Qt::magenta);
const QString kLongLine = QStringLiteral("1234567890123456789012345678901234567890");
const QString kNoteSample = QStringLiteral("This is the Note Field");

// Gives the 40-digit row followed by numbered lines, so sampleLines(2, 4) yields four lines: the
// digits, then numbers 2, 3 and 4.
QString sampleLines(int from, int to)
{
    QStringList lines{kLongLine};
    for (int n = from; n <= to; ++n)
        lines << QStringLiteral("This is Line number %1").arg(n);
    return lines.join(u'\n');
}

} // namespace

EnvelopeItemMover::EnvelopeItemMover(EnvelopeView &view, QObject *parent)
    : QObject(parent), m_view(view), m_frame(new TMyStretchMove(&view))
{
    m_frame->setColor(kMoveColour);
    connect(m_frame, &TMyStretchMove::released, this, [this] { commit(true); });
}

bool EnvelopeItemMover::holding() const
{
    return m_frame->HasControl();
}

QWidget *EnvelopeItemMover::control(EnvelopeItem item) const
{
    switch (item) {
    case EnvelopeItem::ReturnAddress:
        return m_view.returnMemo();
    case EnvelopeItem::Address:
        return m_view.addressMemo();
    case EnvelopeItem::Logo:
        return m_view.logoPanel();
    case EnvelopeItem::Note:
        return m_view.noteEdit();
    case EnvelopeItem::Barcode:
        return m_view.barcode();
    case EnvelopeItem::None:
        break;
    }
    return nullptr;
}

void EnvelopeItemMover::startMove(EnvelopeItem item)
{
    if (item == EnvelopeItem::None)
        return;
    // Any earlier hold must end before showSamples runs, so that the real texts are back in the
    // boxes when they are saved again.
    finishWithoutStoring();
    showSamples();
    m_item = item;
    // The loop casts 0 to 4 to EnvelopeItem and uses each control unchecked, so the five real
    // items must keep those values and None must stay outside them.
    for (int i = 0; i < int(m_startPositions.size()); ++i)
        m_startPositions[std::size_t(i)] = control(EnvelopeItem(i))->pos();
    m_frame->setResizing(false);
    hold(control(item));
}

void EnvelopeItemMover::startResizeLogo()
{
    finishWithoutStoring();
    m_frame->setColor(kResizeColour);
    m_logoStartSize = m_view.logoPanel()->size();
    m_frame->setResizing(true);
    m_resizingLogo = true;
    hold(m_view.logoPanel());
}

void EnvelopeItemMover::hold(QWidget *item)
{
    m_frame->AttachControl(item);
}

void EnvelopeItemMover::finishWithoutStoring()
{
    if (holding() || m_samplesShown)
        commit(false);
}

void EnvelopeItemMover::commit(bool store)
{
    // The held widget is read before the frame lets go, because its final position is still needed
    // below.
    QWidget *held = m_frame->control();
    m_frame->DetachAll();
    // A resize never showed samples, so it returns without restoring texts. Only the difference is
    // reported: a logo dragged from 100 to 125 pixels wide hands 25 pixels to the conversion.
    if (m_resizingLogo) {
        const QSize now = m_view.logoPanel()->size();
        const int s = m_view.scale().pixelsPerInch;
        m_resizingLogo = false;
        m_frame->setColor(kMoveColour);
        if (store)
            emit logoResized(viewPixelsToInches(now.width() - m_logoStartSize.width(), s),
                             viewPixelsToInches(now.height() - m_logoStartSize.height(), s));
        return;
    }
    restoreTexts();
    // The item is cleared before the signal goes out, so a receiver that asks item() already sees
    // None.
    const EnvelopeItem item = std::exchange(m_item, EnvelopeItem::None);
    if (!store || !held || item == EnvelopeItem::None)
        return;
    const QPoint moved = held->pos() - m_startPositions[std::size_t(item)];
    const int s = m_view.scale().pixelsPerInch;
    emit this->moved(item, viewPixelsToInches(moved.x(), s), viewPixelsToInches(moved.y(), s));
}

void EnvelopeItemMover::showSamples()
{
    if (m_samplesShown)
        return;
    m_samplesShown = true;
    m_delivery = m_view.addressMemo()->toPlainText();
    m_return = m_view.returnMemo()->toPlainText();
    m_note = m_view.noteEdit()->text();
    m_barcodeData = m_view.barcode()->data();
    m_barcodeVisible = m_view.barcode()->isVisible();
    m_view.setBordered(true);

    // The height is taken before the text changes and put back after, so the sample text cannot
    // leave the box with another height.
    const int returnHeight = m_view.returnMemo()->height();
    m_view.returnMemo()->setPlainText(sampleLines(2, 4));
    m_view.returnMemo()->resize(m_view.returnMemo()->width(), returnHeight);
    m_view.returnMemo()->verticalScrollBar()->setValue(m_view.returnMemo()->verticalScrollBar()->maximum());
    m_view.addressMemo()->setPlainText(sampleLines(2, 5));
    m_view.addressMemo()->verticalScrollBar()->setValue(0);
    m_view.barcode()->setData(QStringLiteral("00000"));
    m_view.barcode()->show();
    if (m_note.isEmpty()) {
        // The sample is only shown: it never becomes the slot's note.
        const QSignalBlocker quiet(m_view.noteEdit());
        m_view.noteEdit()->setText(kNoteSample);
        m_view.fitNoteField();
    }
}

void EnvelopeItemMover::restoreTexts()
{
    if (!m_samplesShown)
        return;
    // Cleared before the texts are written, so a finishWithoutStoring call caused by their change
    // signals finds nothing left to do.
    m_samplesShown = false;
    m_view.addressMemo()->setPlainText(m_delivery);
    m_view.returnMemo()->setPlainText(m_return);
    m_view.barcode()->setData(m_barcodeData);
    m_view.barcode()->setVisible(m_barcodeVisible);
    // Only an untouched sample is replaced; a note typed during the hold stays.
    if (m_view.noteEdit()->text() == kNoteSample) {
        const QSignalBlocker quiet(m_view.noteEdit());
        m_view.noteEdit()->setText(m_note);
        m_view.fitNoteField();
    }
    m_view.setBordered(false);
}

} // namespace envelopia
