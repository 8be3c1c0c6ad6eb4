/*
 * Draws an envelope record at screen scale by placing child widgets. layoutFor first works out the
 * pixels per inch, then multiplies the record's measures by it, so everything placed later in that
 * call depends on that scale. Fonts are set before the boxes are fitted, since the fitting
 * measures text in the box's own font. The stored scale is also what other code reads to turn
 * pixels back into inches.
 */
#include "envelope/ui/EnvelopeView.h"

#include "envelope/ui/BarcodePreview.h"
#include "platform/QtPrintCanvas.h"
#include "platform/ui/EightBitInput.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <cmath>

namespace envelopia {

// The parent owns the returned box. Without wrapping or scroll bars, one line of text is one line
// on screen, which the size calculation in fitTextBox relies on.
EightBitTextEdit *viewTextBox(const char *name, QWidget *parent)
{
    // Addresses and return addresses go to books and the return-address
    // file, which keep any script.
    auto *box = new EightBitTextEdit(parent);
    box->acceptAnyScript();
    box->setObjectName(QLatin1String(name));
    box->setAcceptRichText(false);
    box->setLineWrapMode(QTextEdit::NoWrap);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setFrameShape(QFrame::NoFrame);
    box->document()->setDocumentMargin(1);
    return box;
}

void usePaperColours(QWidget *view)
{
    // A plain widget does not paint its palette's Window colour unless this is on. Child widgets
    // inherit the palette, so the text boxes get the white Base and black Text too.
    view->setAutoFillBackground(true);
    QPalette white = view->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    view->setPalette(white);
}

QFont viewFont(const TFontSpec &font, double scale)
{
    QFont f = QtPrintCanvas::qtFont(CanvasFont{font.Name, font.Size, font.Style, {}, 0});
    // Rounded to whole points and kept at 1 or more, as Qt rejects a point size of zero or less.
    // Size 12 at scale 0.55 gives 6.6, so 7; size 4 at 0.1 gives 0, so 1.
    f.setPointSize(qMax(1, int(std::lround(font.Size * scale))));
    return f;
}

namespace {

int px(double value) { return int(std::lround(value)); }

} // namespace

EnvelopeView::EnvelopeView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlEnv"));
    usePaperColours(this);

    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("pnlLogo"));
    m_logo->setScaledContents(true);
    m_returnMemo = viewTextBox("ReturnMemo", this);
    m_addressMemo = viewTextBox("AddressMemo", this);
    m_note = new QLineEdit(this);
    m_note->setObjectName(QStringLiteral("edNote"));
    m_note->setFrame(false);
    keepSlotText(m_note, TEnvelopeSettings::NoteTextCapacity, TextForm::MarkedSlot);
    m_barcode = new BarcodePreview(this);
    // A plain grey panel that layoutFor lays over the return address when the record does not use
    // one.
    m_noGood = new QWidget(this);
    m_noGood->setObjectName(QStringLiteral("pnlNoGood"));
    m_noGood->setAutoFillBackground(true);
    QPalette grey = m_noGood->palette();
    grey.setColor(QPalette::Window, QColor(225, 225, 225));
    m_noGood->setPalette(grey);
    m_noGood->hide();
}

void EnvelopeView::layoutFor(const TEnvelopeSettings &r, QSize area, bool shiftReturnForLogo)
{
    const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    m_scale = envelopeViewScale(dpi, area, r.EnvLength, r.EnvHeight);
    const int s = m_scale.pixelsPerInch;
    // Only the height is cut to the area, less 6 pixels and never below 1. At 50 pixels per inch a
    // height of 9.5 gives 475, which an area 400 high cuts to 394. Items keep their true scale, so
    // those below the cut are not visible.
    int height = px(s * r.EnvHeight);
    setGeometry(5, 5, px(s * r.EnvLength), qMin(height, qMax(1, area.height() - 6)));

    // The logo comes before the return address, whose left edge may be counted from the logo's
    // right edge.
    m_logo->setGeometry(px(s * r.LogoLeft), px(s * r.LogoTop), px(s * r.LogoWidth), px(s * r.LogoHeight));
    m_logo->setVisible(r.UseLogo);

    m_returnMemo->setFont(viewFont(r.ReturnFont, m_scale.fontScale));
    m_returnMemo->setTextColor(Qt::black);
    // Right of the logo panel when the return address moves for the logo.
    const int returnLeft = px(s * r.ReturnLeft) + (r.UseLogo && shiftReturnForLogo ? m_logo->x() + m_logo->width() : 0);
    // With the shift, ReturnLeft is a distance from the logo's right edge: 20 pixels beside a logo
    // at 10 that is 60 wide puts the box at 90.
    m_returnMemo->move(returnLeft, px(s * r.ReturnTop));
    fitTextBox(m_returnMemo);
    // fitTextBox has set the width; the height is then replaced by one that depends on the font
    // alone, not on the number of lines.
    m_returnMemo->resize(m_returnMemo->width(), returnBoxHeight(QFontMetrics(m_returnMemo->font()).height()));
    // Copied only after the box has its final size, or the cover would not match it.
    m_noGood->setGeometry(m_returnMemo->geometry());
    m_noGood->setVisible(!r.UseReturn);
    m_noGood->raise();

    m_addressMemo->setFont(viewFont(r.AddressFont, m_scale.fontScale));
    m_addressMemo->move(px(s * r.AddressLeft), px(s * r.AddressTop));
    fitTextBox(m_addressMemo);

    m_note->setFont(viewFont(r.NoteFont, m_scale.fontScale));
    m_note->move(px(s * r.NoteLeft), px(s * r.NoteTop));
    fitNoteField();

    m_barcode->setScale(s);
    m_barcode->move(px(s * r.BarcodeLeft), px(s * r.BarcodeTop));
    m_barcode->setVisible(r.UseBarcode);
}

void EnvelopeView::fitNoteField()
{
    const QFontMetrics metrics(m_note->font());
    // The minimum of 40 pixels leaves an empty note in a tiny font wide enough to click.
    m_note->resize(qMax(40, metrics.horizontalAdvance(m_note->text() + QStringLiteral("WWW"))), metrics.height() + 4);
}

void EnvelopeView::fitTextBox(QTextEdit *box)
{
    const QStringList lines = box->toPlainText().split(u'\n');
    // Splitting an empty text still yields one empty string, so emptiness is tested apart and
    // passed on as no lines.
    const bool empty = box->toPlainText().isEmpty();
    const QFontMetrics metrics(box->font());
    const int width = metrics.horizontalAdvance(widestLineSample(empty ? QStringList() : lines));
    box->resize(width + 4, textBoxHeight(empty ? 0 : int(lines.size()), metrics.height()));
    // Typing in a box that was too narrow may have scrolled it sideways, and with the scroll bars
    // hidden the user could not easily scroll back.
    box->horizontalScrollBar()->setValue(0);
}

void EnvelopeView::setLogoPicture(const QImage &picture)
{
    m_logo->setPixmap(QPixmap::fromImage(picture));
}

void EnvelopeView::setOutlined(bool on)
{
    m_outlined = on;
    applyBorders();
}

void EnvelopeView::setBordered(bool on)
{
    m_bordered = on;
    applyBorders();
}

void EnvelopeView::applyBorders()
{
    // The solid border wins over the dotted one. Because the two flags are kept apart, ending a
    // move needs no memory of the outline setting. An empty style sheet removes the border.
    const QString border = m_bordered   ? QStringLiteral("border: 1px solid black;")
                           : m_outlined ? QStringLiteral("border: 1px dotted gray;")
                                        : QString();
    for (QWidget *item : {static_cast<QWidget *>(m_returnMemo), static_cast<QWidget *>(m_addressMemo),
                          static_cast<QWidget *>(m_note), static_cast<QWidget *>(m_logo)})
        item->setStyleSheet(border);
}

} // namespace envelopia

namespace envelopia {

void EnvelopeView::setAddressCentred(bool centred)
{
    // Starting from the present option keeps its other settings, such as tab stops.
    QTextOption option = m_addressMemo->document()->defaultTextOption();
    option.setAlignment(centred ? Qt::AlignHCenter : Qt::AlignLeft);
    option.setWrapMode(QTextOption::NoWrap);
    m_addressMemo->document()->setDefaultTextOption(option);
}

QStringList EnvelopeView::returnLines() const
{
    // The test avoids the single blank line that splitting an empty text would give. Blank lines
    // within or after the text are kept: "A" and a line break give two entries.
    const QString text = m_returnMemo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

QStringList EnvelopeView::deliveryLines() const
{
    const QString text = m_addressMemo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

} // namespace envelopia
