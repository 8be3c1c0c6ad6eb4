// Moving the items of the main window's envelope view with the frame: the
// stored positions and logo size follow the drag at the view's scale, the
// sample texts come and go, and a dragged address prints where the view
// shows it.
#include "envelope/EnvelopeData.h"
#include "envelope/ui/BarcodePreview.h"
#include "envelope/ui/EnvelopeItemMover.h"
#include "envelope/ui/EnvelopeView.h"
#include "envelope/ui/MainForm.h"
#include "platform/QtPrintCanvas.h"
#include "platform/ui/StretchMove.h"
#include "support/MainWindowFixture.h"
#include "support/PdfProbe.h"
#include "support/Screenshots.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// Fixture for tests that work the envelope view through the frame. Results are checked twice over:
// in the form's memory through envelopes(), and on disk through storedSlot().
class EnvelopeMover : public MainWindowFixture {
protected:
    EnvelopeMover()
    {
        // Written in the constructor so that the settings are on disk before a test builds its
        // form. The printing test counts on feed 6 when it takes the envelope's top as 8.5 minus
        // its height.
        writeConfig("[ENVELOPE FEED]\nEnvelopeFeed=6\n[PREFERENCES]\nConfirm Envelope Print=0\n");
    }
    // Drags the frame by (dx, dy) from its middle.
    static void drag(TMyStretchMove *frame, QPoint by)
    {
        // Points are local to the frame. The press is in the middle, well away from the edges and
        // the corner that the resize test grabs.
        const QPoint from(frame->width() / 2, frame->height() / 2);
        QTest::mousePress(frame, Qt::LeftButton, {}, from);
        QTest::mouseMove(frame, from + by);
        // The release repeats the target point because each simulated event carries its own
        // position.
        QTest::mouseRelease(frame, Qt::LeftButton, {}, from + by);
    }
    // Reads the slot through a second EnvelopeData over the same folder, so a value that the form
    // changed only in memory doesn't pass as stored. The record is returned by value and outlives
    // the local reader.
    TEnvelopeSettings storedSlot(int slot)
    {
        EnvelopeData reread(folders.dataFolder, dialogs);
        reread.ApplyMode(false);
        return reread.slot(slot);
    }
};

} // namespace

TEST_F(EnvelopeMover, eachItemMovesByTheDragAtTheViewScaleAndIsStored)
{
    auto form = open();
    form->view()->addressMemo()->setPlainText(QStringLiteral("Mary Smith\n1212 Elm St\nSpringfield, IL 62704"));
    // Pointers to members let one loop body check whichever pair of fields belongs to the action.
    struct Case { const char *action; float TEnvelopeSettings::*left; float TEnvelopeSettings::*top; };
    const Case cases[] = {
        {"MoveAddress1", &TEnvelopeSettings::AddressLeft, &TEnvelopeSettings::AddressTop},
        {"MoveReturnAddress2", &TEnvelopeSettings::ReturnLeft, &TEnvelopeSettings::ReturnTop},
        {"MoveNote1", &TEnvelopeSettings::NoteLeft, &TEnvelopeSettings::NoteTop},
        {"MoveLogo2", &TEnvelopeSettings::LogoLeft, &TEnvelopeSettings::LogoTop},
        {"MoveBarcode1", &TEnvelopeSettings::BarcodeLeft, &TEnvelopeSettings::BarcodeTop},
    };
    for (const Case &c : cases) {
        // Read afresh on each pass and kept as a copy: the form is shared by all five moves, and
        // the slot in memory changes when the drag is stored.
        const TEnvelopeSettings before = form->envelopes().slot(1);
        const double s = form->view()->scale().pixelsPerInch;
        form->action(QString::fromLatin1(c.action))->trigger();
        TMyStretchMove *frame = form->mover()->frame();
        // Without control the frame would not be the thing being dragged, so the test stops here
        // rather than report misleading distances.
        ASSERT_TRUE(frame->HasControl()) << c.action;
        EXPECT_EQ(frame->color(), QColor(Qt::red));
        keepScreenshot(form->grab().toImage(), (std::string("mover-") + c.action + ".png").c_str());
        drag(frame, {50, 12});
        EXPECT_FALSE(frame->isVisible()) << "the frame lets go after the drag";
        const TEnvelopeSettings after = storedSlot(1);
        // The stored change is two pixels short of the mouse travel on each axis: 50 gives 48 and
        // 12 gives 10. Dividing by pixels per inch turns it into inches, so at 96 pixels per inch
        // the item would move 0.5 inch right. The tolerance leaves room for float rounding.
        EXPECT_NEAR(after.*c.left - before.*c.left, 48 / s, 1e-5) << c.action;
        EXPECT_NEAR(after.*c.top - before.*c.top, 10 / s, 1e-5) << c.action;
        // Compared exactly, so the value must survive being written and read back without losing a
        // digit.
        EXPECT_EQ(form->envelopes().slot(1).*c.left, after.*c.left) << "the slot in memory is the one on disk";
    }
    // Five moves have swapped sample texts in and out by now, and the typed address must still be
    // the one shown.
    EXPECT_EQ(form->view()->addressMemo()->toPlainText(), QStringLiteral("Mary Smith\n1212 Elm St\nSpringfield, IL 62704"));
}

TEST_F(EnvelopeMover, samplesShowWhileAnItemIsHeldAndNeverBecomeTheNote)
{
    auto form = open();
    form->resize(900, 600);
    // Lets the resize take effect before visibility and scale are read.
    QCoreApplication::processEvents();
    form->view()->addressMemo()->setPlainText(QStringLiteral("Mary Smith\n1212 Elm St\nSpringfield, IL 62704"));
    // The return text and the bar code's visibility are saved before the move starts, because from
    // then on the view shows samples.
    const QString returnText = form->view()->returnMemo()->toPlainText();
    const bool barcodeShown = form->view()->barcode()->isVisible();
    // Only the note is moved, yet the address, the return address and the bar code get samples
    // too.
    form->action(QStringLiteral("MoveNote2"))->trigger();
    EXPECT_TRUE(form->view()->addressMemo()->toPlainText().startsWith(
        QStringLiteral("1234567890123456789012345678901234567890\nThis is Line number 2")));
    EXPECT_TRUE(form->view()->addressMemo()->toPlainText().endsWith(QStringLiteral("This is Line number 5")));
    EXPECT_TRUE(form->view()->returnMemo()->toPlainText().endsWith(QStringLiteral("This is Line number 4")));
    EXPECT_EQ(form->view()->noteEdit()->text(), QStringLiteral("This is the Note Field"));
    EXPECT_EQ(form->view()->barcode()->data(), QStringLiteral("00000"));
    EXPECT_TRUE(form->view()->barcode()->isVisible());
    keepScreenshot(form->grab().toImage(), "mover-note.png");

    // Another move ends this one without storing it.
    const float noteLeft = form->envelopes().slot(1).NoteLeft;
    // Shifts the note by a pixel first, so that the abandoned move has a change to lose. Otherwise
    // the check on NoteLeft would pass even if the move were stored.
    QTest::keyClick(form->mover()->frame(), Qt::Key_Right);
    form->action(QStringLiteral("MoveAddress2"))->trigger();
    EXPECT_EQ(storedSlot(1).NoteLeft, noteLeft);
    // Pressing Right three times, then Enter, stores three pixels.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(form->mover()->frame(), Qt::Key_Right);
    keepScreenshot(form->grab().toImage(), "mover-address.png");
    // Still the old position: the three key presses have moved only the frame, and the slot
    // changes on Enter.
    const float addressLeft = form->envelopes().slot(1).AddressLeft;
    QTest::keyClick(form->mover()->frame(), Qt::Key_Return);
    // Each key press counts as one whole pixel, with none of the two-pixel loss seen in a mouse
    // drag.
    EXPECT_NEAR(storedSlot(1).AddressLeft - addressLeft, 3.0 / form->view()->scale().pixelsPerInch, 1e-5);

    EXPECT_EQ(form->view()->addressMemo()->toPlainText(), QStringLiteral("Mary Smith\n1212 Elm St\nSpringfield, IL 62704"));
    EXPECT_EQ(form->view()->returnMemo()->toPlainText(), returnText);
    // The test typed no note, so an empty field shows that the sample was taken out again.
    EXPECT_TRUE(form->view()->noteEdit()->text().isEmpty());
    EXPECT_TRUE(storedSlot(1).NoteText.isEmpty()) << "the sample note is never stored";
    EXPECT_EQ(form->view()->barcode()->isVisible(), barcodeShown);
}

TEST_F(EnvelopeMover, resizingTheLogoAddsTheChangeToItsSize)
{
    auto form = open();
    form->resize(900, 600);
    QCoreApplication::processEvents();
    const TEnvelopeSettings before = form->envelopes().slot(1);
    const double s = form->view()->scale().pixelsPerInch;
    form->action(QStringLiteral("ResizeLogo1"))->trigger();
    // The mover keeps one frame for moving and resizing. The mode and the colour tell the two
    // apart, and both have to be set anew for each action.
    TMyStretchMove *frame = form->mover()->frame();
    EXPECT_TRUE(frame->resizing());
    EXPECT_EQ(frame->color(), QColor(Qt::magenta));
    keepScreenshot(form->grab().toImage(), "mover-logo-resize.png");
    // Two pixels inside the bottom-right corner, which is where this drag takes hold of the frame
    // to resize it.
    const QPoint corner(frame->width() - 2, frame->height() - 2);
    // The pointer hovers over the corner before the press, as a real mouse would.
    QTest::mouseMove(frame, corner);
    QTest::mousePress(frame, Qt::LeftButton, {}, corner);
    QTest::mouseMove(frame, corner + QPoint(20, 23));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, corner + QPoint(20, 23));
    const TEnvelopeSettings after = storedSlot(1);
    // Here three pixels are lost on each axis, not two as in a move: 20 gives 17 and 23 gives 20.
    EXPECT_NEAR(after.LogoWidth - before.LogoWidth, 17 / s, 1e-5);
    EXPECT_NEAR(after.LogoHeight - before.LogoHeight, 20 / s, 1e-5);
    // Growing from the bottom-right corner must leave the logo's left edge where it was.
    EXPECT_EQ(after.LogoLeft, before.LogoLeft);
    EXPECT_EQ(frame->color(), QColor(Qt::red)) << "the frame is red again for the next move";
}

TEST_F(EnvelopeMover, aDraggedAddressPrintsWhereTheViewShowsIt)
{
    const QString pdf = dir.path(QStringLiteral("moved.pdf"));
    constexpr double kMargin = 0.25;
    PdfPrintCanvas printer(pdf, 600, QPageLayout::Inch, QMarginsF(kMargin, kMargin, kMargin, kMargin));
    // Built directly rather than with open(), because this form has to print to the PDF canvas
    // declared above it. The canvas is declared first and so outlives the form.
    auto form = std::make_unique<TMainForm>(context, &printer);
    form->show();
    form->view()->addressMemo()->setPlainText(QStringLiteral("Deliveryname\n1212 Elm St\nSpringfield, IL 62704"));
    form->action(QStringLiteral("MoveAddress1"))->trigger();
    // Left by 60 pixels and down by 25, so the two axes differ in both sign and size and a mix-up
    // would show.
    drag(form->mover()->frame(), {-60, 25});
    form->PrintCMDClick();
    // The PDF is complete only once finish() has succeeded, so this must come before pdfWords().
    ASSERT_TRUE(printer.finish());

    // The view: the box's top-left corner (plus its one-pixel text margin)
    // in inches from the envelope's corner. The page: feed 6 puts the
    // envelope at the page's near end, 8.5 - height from the top.
    const double s = form->view()->scale().pixelsPerInch;
    const QPoint box = form->view()->addressMemo()->pos();
    const QPointF shown((box.x() + 1) / s, (box.y() + 1) / s);
    const TEnvelopeSettings &r = form->envelopes().slot(1);
    const QList<PdfWord> words = pdfWords(pdf);
    // The name is a single word so that it can be found whole among the words of the page.
    auto printed = std::find_if(words.begin(), words.end(), [](const PdfWord &w) { return w.text == "Deliveryname"; });
    ASSERT_NE(printed, words.end());
    // For an envelope 4.12 inches high the corner is 0.25 inch from the left and 4.38 inches from
    // the top of the paper.
    const QPointF corner(kMargin, 8.5 - r.EnvHeight);
    // PDF positions are in points, 72 to the inch. The tolerances of 0.05 and 0.08 inch are about
    // 3.6 and 5.8 points.
    EXPECT_NEAR(printed->box.left() / 72.0 - corner.x(), shown.x(), 0.05);
    EXPECT_NEAR(printed->box.top() / 72.0 - corner.y(), shown.y(), 0.08);
}

TEST_F(EnvelopeMover, printingWhileAnItemIsHeldPrintsTheTextsNotTheSamples)
{
    auto form = open();
    form->view()->addressMemo()->setPlainText(QStringLiteral("Mary Smith\n1212 Elm St\nSpringfield, IL 62704"));
    form->view()->noteEdit()->setText(QStringLiteral("AIR MAIL"));
    form->action(QStringLiteral("MoveAddress2"))->trigger();
    // Confirms that the samples are on show, since otherwise printing the real texts would prove
    // nothing.
    ASSERT_TRUE(form->view()->addressMemo()->toPlainText().startsWith(QStringLiteral("1234567890")));
    const float addressLeft = storedSlot(1).AddressLeft;
    // Leaves a one-pixel change pending, so that a move stored by printing would show up in
    // AddressLeft.
    QTest::keyClick(form->mover()->frame(), Qt::Key_Right);

    form->PrintCMDClick();
    const QStringList printed = canvas.texts();
    EXPECT_TRUE(printed.contains(QStringLiteral("Mary Smith")));
    EXPECT_TRUE(printed.contains(QStringLiteral("AIR MAIL")));
    for (const QString &text : printed) {
        // Two checks are needed because the first sample address line is digits only and lacks the
        // words found in the others.
        EXPECT_FALSE(text.contains(QLatin1String("This is"))) << qPrintable(text);
        EXPECT_FALSE(text.startsWith(QLatin1String("1234567890"))) << qPrintable(text);
    }
    EXPECT_EQ(storedSlot(1).AddressLeft, addressLeft) << "the move ended without being stored";
    EXPECT_EQ(form->view()->addressMemo()->toPlainText(), QStringLiteral("Mary Smith\n1212 Elm St\nSpringfield, IL 62704"));
}
