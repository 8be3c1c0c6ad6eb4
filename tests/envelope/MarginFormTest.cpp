// Typed positions of an envelope's items: units, saving, defaults, and the
// main window around the window.
#include "envelope/EnvelopeData.h"
#include "envelope/EnvelopeTypes.h"
#include "common/Units.h"
#include "envelope/ui/MainForm.h"
#include "envelope/ui/EnvelopeView.h"
#include "envelope/ui/MarginForm.h"
#include "envelope/ui/SlotButtonRow.h"
#include "support/MainWindowFixture.h"
#include "support/Screenshots.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// Shared set-up for the tests below. It holds one in-memory EnvelopeData, put in inches at
// construction, over the data folder that the base fixture provides. The forms edit this object,
// while stored() shows what a save really left behind.
class MarginWindow : public MainWindowFixture {
protected:
    MarginWindow() : envelopes(folders.dataFolder, dialogs) { envelopes.ApplyMode(false); }
    // Builds a second EnvelopeData on the same folder, so an edit that was made in memory but not
    // saved cannot pass for a saved one. Pass the mode the data was saved in. The settings are
    // returned by value because reread ends with the call.
    TEnvelopeSettings stored(int slot, bool metric = false)
    {
        EnvelopeData reread(folders.dataFolder, dialogs);
        reread.ApplyMode(metric);
        return reread.slot(slot);
    }
    EnvelopeData envelopes;
};

} // namespace

TEST_F(MarginWindow, anEnvelopesPositionsAreShownTypedAndSaved)
{
    TMarginForm form(context, envelopes);
    form.show();
    EXPECT_EQ(form.heading()->text(), QStringLiteral("Select an Envelope to edit"));
    EXPECT_TRUE(form.entryPanel()->isHidden());
    form.RestoreDefaultsClick();
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Select envelope/Select an envelope first"));

    form.slotButtons()->button(2)->click();
    EXPECT_EQ(form.heading()->text(), QStringLiteral("Edit ") + form.slotButtons()->caption(2) + QStringLiteral(" Envelope"));
    EXPECT_TRUE(form.slotButtons()->button(2)->styleSheet().contains(u"red"));
    // The first argument of FormatUnits picks the unit: 0 for inches here, 1 for millimetres
    // further down.
    EXPECT_EQ(form.entry(QStringLiteral("edAddLeft"))->text(), FormatUnits(0, envelopes.slot(2).AddressLeft));
    keepScreenshot(form.grab().toImage(), "margins.png");
    // One item a row, top beside left, and Tab goes along the rows.
    const char *const rows[][2] = {{"edRetTop", "edRetLeft"},   {"edAddTop", "edAddLeft"},
                                   {"edLogoTop", "edLogoLeft"}, {"edLogoWidth", "edLogoHeight"},
                                   {"edNoteTop", "edNoteLeft"}, {"edBarTop", "edBarLeft"}};
    // Starts below any valid y, so a first row at y = 0 still passes the strict "further down"
    // check.
    int lastY = -1;
    for (const auto &row : rows) {
        QLineEdit *top = form.entry(QLatin1String(row[0]));
        QLineEdit *left = form.entry(QLatin1String(row[1]));
        EXPECT_EQ(top->y(), left->y()) << row[0];
        EXPECT_LT(top->x(), left->x()) << row[0];
        EXPECT_GT(top->y(), lastY) << row[0];
        lastY = top->y();
        // The next widget Tab reaches: the chain's next one that takes Tab.
        QWidget *next = top->nextInFocusChain();
        // The focus chain also holds widgets that Tab skips, such as labels and hidden ones, so
        // these are stepped over. The chain is circular: if nothing else takes Tab, the walk ends
        // back at top and the comparison with left fails instead of looping forever.
        while (next != top && !(next->focusPolicy() & Qt::TabFocus && next->isVisibleTo(&form)))
            next = next->nextInFocusChain();
        EXPECT_EQ(next, left) << row[0];
    }

    // Only number keys reach an entry.
    QLineEdit *top = form.entry(QStringLiteral("edAddTop"));
    top->clear();
    // Real key events are needed here, since setText would bypass key handling. The x and the a
    // are dropped, which leaves 1.25.
    QTest::keyClicks(top, QStringLiteral("1x.2a5"));
    EXPECT_EQ(top->text(), QStringLiteral("1.25"));
    form.entry(QStringLiteral("edNoteLeft"))->clear(); // empty stores 0
    // Set from code, a lone minus sign gets in as text that is no number, and saving has to cope
    // with it.
    form.entry(QStringLiteral("edBarLeft"))->setText(QStringLiteral("-"));
    const float length = envelopes.slot(2).EnvLength;
    form.SaveClick();
    const TEnvelopeSettings saved = stored(2);
    EXPECT_FLOAT_EQ(saved.AddressTop, 1.25f);
    EXPECT_EQ(saved.NoteLeft, 0.0f);
    EXPECT_EQ(saved.BarcodeLeft, 0.0f) << "not a number: 0";
    EXPECT_EQ(saved.EnvLength, length) << "the size is never changed here";
    EXPECT_TRUE(form.entryPanel()->isHidden());
    EXPECT_EQ(form.heading()->text(), QStringLiteral("Select an Envelope to Edit"));
}

TEST_F(MarginWindow, millimetresAndInchesEachHaveTheirFactor)
{
    // Metric mode: 0.75 inch shows as 19.1 mm and comes back as 19.1 x 0.03937.
    context.settings.setFlag(ConfigFlag::MetricMode, true);
    envelopes.ApplyMode(true);
    envelopes.slot(1).LogoWidth = 0.75f;
    TMarginForm metric(context, envelopes);
    metric.editSlot(1);
    EXPECT_EQ(metric.entry(QStringLiteral("edLogoWidth"))->text(), QStringLiteral("19.1"));
    metric.SaveClick();
    // 19.1 x 0.03937 = 0.751967, whereas 19.1 / 25.4 = 0.7519685. The two differ by about 1.5e-6,
    // so the tolerance of 1e-6 is tight enough to tell the factors apart.
    EXPECT_NEAR(stored(1, true).LogoWidth, 0.751967, 1e-6);

    // Inches to millimetres and back: 1.000, 25.4, 1.000.
    context.settings.setFlag(ConfigFlag::MetricMode, false);
    envelopes.ApplyMode(false);
    envelopes.slot(1).LogoWidth = 1.0f;
    TMarginForm form(context, envelopes);
    form.editSlot(1);
    QLineEdit *width = form.entry(QStringLiteral("edLogoWidth"));
    EXPECT_EQ(width->text(), QStringLiteral("1.000"));
    // Switching units rewrites the text already in the entries, with one decimal for millimetres
    // and three for inches.
    form.setMillimetres(true);
    EXPECT_EQ(width->text(), QStringLiteral("25.4"));
    EXPECT_EQ(form.lengthLabel()->text(), FormatUnits(1, envelopes.slot(1).EnvLength));
    form.setMillimetres(false);
    EXPECT_EQ(width->text(), QStringLiteral("1.000"));
}

TEST_F(MarginWindow, defaultsStayInMemoryUntilSavedAndTheMainWindowAsksFirst)
{
    auto form = open();
    form->envelopes().slot(1).AddressLeft = 5.0f;
    // Saved first, so that 5.0 is the position to fall back to when the restored defaults are
    // dropped.
    form->envelopes().SaveEnvelopeData();
    dialogs.answerWith({DialogAnswer::Cancel});
    bool opened = false;
    // Registered before the trigger, because a modal window holds up the triggering call until it
    // closes.
    whenModal<TMarginForm>([&](TMarginForm *) { opened = true; });
    form->action(QStringLiteral("AdjustEnvelopeText1"))->trigger();
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("How to arrange text and graphics"));
    EXPECT_FALSE(opened) << "Cancel: the mouse method";

    // Defaults without Save are dropped when the window closes.
    dialogs.answerWith({DialogAnswer::Ok});
    whenModal<TMarginForm>([&](TMarginForm *margins) {
        margins->editSlot(1);
        margins->RestoreDefaultsClick();
        EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Settings to default"));
        // The expected defaults are worked out on a copy, so the check itself does not alter the
        // slot.
        TEnvelopeSettings defaults = form->envelopes().slot(1);
        DefaultPositions(defaults);
        EXPECT_EQ(margins->entry(QStringLiteral("edAddLeft"))->text(), FormatUnits(0, defaults.AddressLeft));
        // Closing asks about the restored defaults; No drops them.
        dialogs.answerWith({DialogAnswer::No});
        margins->accept();
        EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Save changes?"));
    });
    form->action(QStringLiteral("AdjustEnvelopeText1"))->trigger();
    EXPECT_EQ(form->envelopes().slot(1).AddressLeft, 5.0f);

    // Saved: the main window shows the new position.
    dialogs.answerWith({DialogAnswer::Ok});
    whenModal<TMarginForm>([&](TMarginForm *margins) {
        margins->editSlot(1);
        margins->entry(QStringLiteral("edAddLeft"))->setText(QStringLiteral("3.5"));
        margins->SaveClick();
        // Saving came first, so no answer to a save question is prepared for this close.
        margins->accept();
    });
    form->action(QStringLiteral("AdjustEnvelopeText1"))->trigger();
    EXPECT_EQ(form->envelopes().slot(1).AddressLeft, 3.5f);
    EXPECT_EQ(form->envelopes().current().AddressLeft, 3.5f);
    // Positions are in inches and the view is in pixels: at 100 pixels per inch, 3.5 would put the
    // memo at x = 350.
    EXPECT_EQ(form->view()->addressMemo()->x(), qRound(3.5 * form->view()->scale().pixelsPerInch));
}

TEST_F(MarginWindow, closingWithTypedChangesAsksToSaveDropOrStay)
{
    TMarginForm form(context, envelopes);
    form.show();
    form.editSlot(2);
    const float before = envelopes.slot(2).AddressLeft;
    // A unit switch alone is no change.
    form.setMillimetres(true);
    // Going there and back can lose digits: 0.75 inch shows as 19.1 mm, which returns as 0.752.
    // Such a rounding difference must not count as an edit.
    form.setMillimetres(false);
    form.accept();
    EXPECT_FALSE(form.isVisible()) << "nothing changed: closed without a question";
    EXPECT_TRUE(dialogs.requests.isEmpty());

    form.show();
    form.editSlot(2);
    form.entry(QStringLiteral("edAddLeft"))->setText(QStringLiteral("3.25"));
    dialogs.answerWith({DialogAnswer::Cancel});
    // Leaving through reject must raise the same question as accept, or typed positions would be
    // lost without a word.
    form.reject();
    EXPECT_TRUE(form.isVisible()) << "Cancel stays with the typed positions";
    EXPECT_EQ(form.entry(QStringLiteral("edAddLeft"))->text(), QStringLiteral("3.25"));
    // Read back from the folder: cancelling the close must not have saved anything either.
    EXPECT_EQ(stored(2, false).AddressLeft, before);

    dialogs.answerWith({DialogAnswer::Yes});
    // The 3.25 typed before the cancelled close is still in the entry, so this second attempt
    // saves it without retyping.
    form.accept();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FLOAT_EQ(stored(2, false).AddressLeft, 3.25f) << "Yes saves before closing";
}
