// New sizes and names for the envelope slots.
#include "common/Units.h"
#include "envelope/EnvelopeData.h"
#include "envelope/EnvelopeTypes.h"
#include "envelope/ui/CaptionNameField.h"
#include "envelope/ui/ChangeCaptionForm.h"
#include "envelope/ui/DefineCustomForm.h"
#include "envelope/ui/MainForm.h"
#include "envelope/ui/SlotButtonRow.h"
#include "support/MainWindowFixture.h"
#include "support/Screenshots.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// Holds the fixture's own slot records in U.S. mode over the test's data folder. The forms under
// test change this object, while stored() looks only at what reached the disk.
class CustomEnvelopes : public MainWindowFixture {
protected:
    CustomEnvelopes() : envelopes(folders.dataFolder, dialogs) { envelopes.ApplyMode(false); }
    TEnvelopeSettings stored(int slot, bool metric = false)
    {
        // A second object reads the data file afresh, so a change that was made in memory but
        // never saved cannot pass.
        EnvelopeData reread(folders.dataFolder, dialogs);
        reread.ApplyMode(metric);
        return reread.slot(slot);
    }
    EnvelopeData envelopes;
};

} // namespace

TEST_F(CustomEnvelopes, aSizeChangeOfMoreThanFiveThousandthsIsAskedAbout)
{
    // The limit is tested from both sides of 9.5 inches: 9.504 differs by 0.004 and is dropped
    // without a question, 9.506 differs by 0.006 and is asked about. Cancel then keeps 9.5, and
    // Yes stores 9.506.
    struct Case { double typedLength; DialogAnswer answer; bool asked; bool stored; };
    const Case cases[] = {{9.504, DialogAnswer::Ok, false, false},
                          {9.506, DialogAnswer::Cancel, true, false},
                          {9.506, DialogAnswer::Yes, true, true}};
    for (const Case &c : cases) {
        envelopes.ApplyMode(false);
        // All rounds share one set of records, so each must start again from 9.5 or the difference
        // would be counted from an earlier round's size.
        envelopes.slot(1).EnvLength = 9.5f;
        envelopes.slot(1).AddressLeft = 7.0f; // back to its default place whatever the answer
        TDefineCustomForm form(context, envelopes);
        form.editSlot(1);
        // Three decimals are needed here; with two, 9.504 would be typed as 9.50 and 9.506 as
        // 9.51.
        form.widthField()->setText(QString::number(c.typedLength, 'f', 3));
        // Cleared so that the emptiness check below sees only what SaveClick asks in this round.
        dialogs.requests.clear();
        if (c.asked)
            dialogs.answerWith({c.answer});
        form.SaveClick();
        EXPECT_EQ(!dialogs.requests.isEmpty(), c.asked) << c.typedLength;
        if (c.asked) {
            EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Envelope dimensions changed"));
        }
        const TEnvelopeSettings saved = stored(1);
        EXPECT_FLOAT_EQ(saved.EnvLength, c.stored ? float(c.typedLength) : 9.5f) << c.typedLength;
        // The expected place is worked out by running DefaultPositions on a copy of the saved
        // record, so no position is written down here. If the 7.0 set above had survived, the two
        // would differ.
        TEnvelopeSettings placed = saved;
        DefaultPositions(placed);
        EXPECT_EQ(saved.AddressLeft, placed.AddressLeft) << "the items go back to their places";
        EXPECT_TRUE(form.entryPanel()->isHidden());
    }
}

TEST_F(CustomEnvelopes, namesByModeTheDimensionsNameAndTheBuiltInCaption)
{
    TDefineCustomForm form(context, envelopes);
    form.show();
    // No slot is selected yet, so reverting must give a message instead of acting on some slot.
    form.RevertToDefaultsClick();
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Select an envelope/Select an envelope first"));
    form.slotButtons()->button(2)->click();
    keepScreenshot(form.grab().toImage(), "configure-envelope.png");
    QLineEdit *name = form.name()->field();
    name->clear();
    // Key events are sent, one per character, so that the limit on typing applies. The full text
    // has 19 characters, and the field stops after the 13th.
    QTest::keyClicks(name, QStringLiteral("Wedding invitations"));
    EXPECT_EQ(name->text(), QStringLiteral("Wedding invit")) << "13 characters typed at most";
    form.name()->useDimensions()->setChecked(true);
    EXPECT_EQ(name->text(), QStringLiteral(" ") + form.widthField()->text() + QStringLiteral(" x ") +
                                form.heightField()->text() + QStringLiteral(" "));
    // The typed name has to come back when the box is cleared, so the form must remember it while
    // the dimensions are shown.
    form.name()->useDimensions()->setChecked(false);
    EXPECT_EQ(name->text(), QStringLiteral("Wedding invit"));
    form.name()->useDimensions()->setChecked(true);
    form.SaveClick();
    keepScreenshot(form.grab().toImage(), "configure-envelope-dimensions-name.png");
    // The slot button shows the whole name.
    const QToolButton *personal = form.slotButtons()->button(2);
    EXPECT_GE(personal->width(), personal->fontMetrics().horizontalAdvance(personal->text()));
    // The 13-character limit is for typing only. The spaces and the x make five characters, so the
    // two sizes bring the other ten and the name reaches 15.
    EXPECT_EQ(slotCaption(2, false, context.settings).size(), 15) << "a dimensions name is kept whole";
    EXPECT_TRUE(config().contains("Personal Caption= " + form.widthField()->text().toUtf8()));

    // Metric mode: the metric keys; an empty name brings the built-in caption back.
    context.settings.setFlag(ConfigFlag::MetricMode, true);
    envelopes.ApplyMode(true);
    TChangeCaptionForm rename(context, envelopes);
    rename.show();
    rename.editSlot(2);
    keepScreenshot(rename.grab().toImage(), "change-envelope-name.png");
    for (int slot : {2, 3}) {
        rename.editSlot(slot);
        rename.name()->setText(QStringLiteral("Slot %1").arg(slot));
        rename.SaveClick();
    }
    EXPECT_TRUE(config().contains("C5 Caption=Slot 2"));
    EXPECT_TRUE(config().contains("C6 Caption=Slot 3"));
    EXPECT_TRUE(config().contains("Personal Caption= ")) << "the other mode's caption is not touched";
    // Slot 3 has a stored caption at this point, so an empty name has something to remove. The
    // caption is checked both through the settings and on the form's own button.
    rename.editSlot(3);
    rename.name()->setText(QString());
    rename.SaveClick();
    EXPECT_EQ(slotCaption(3, true, context.settings), builtinCaption(3, true));
    EXPECT_EQ(rename.slotButtons()->caption(3), builtinCaption(3, true));
    rename.editSlot(2);
    rename.RevertToDefaultClick();
    EXPECT_EQ(rename.name()->text(), builtinCaption(2, true));
}

TEST_F(CustomEnvelopes, revertingOneSlotLeavesTheOthersAndASmallSizeFallsBackOnTheNextLoad)
{
    // A copy taken before slot 4 is changed, to show afterwards that slots 1 to 3 were left alone.
    const SlotRecords before = envelopes.slotRecords();
    envelopes.slot(4).EnvLength = 3.0f;
    TDefineCustomForm form(context, envelopes);
    form.editSlot(4);
    form.RevertToDefaultsClick();
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Settings to default"));
    EXPECT_EQ(envelopes.slot(4).EnvLength, defaultSlotRecord(4, false).EnvLength);
    // Slots count from 1 and the array from 0, so slot 1 is compared with before[0].
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(envelopes.slot(slot).EnvLength, before[std::size_t(slot - 1)].EnvLength) << slot;

    // Millimetres and back in the size fields.
    form.setMillimetres(true);
    EXPECT_EQ(form.widthField()->text(), FormatUnits(1, envelopes.slot(4).EnvLength));

    // Through the main window: a size under an inch is stored, then the
    // reload puts the slot's defaults back.
    auto main = open();
    // The answer is queued before SaveClick because the jump to 0.5 inch is far over the limit
    // that raises the question. accept() then closes the window, and the main window gets to
    // reload.
    whenModal<TDefineCustomForm>([&](TDefineCustomForm *custom) {
        custom->editSlot(1);
        custom->setMillimetres(false);
        custom->widthField()->setText(QStringLiteral("0.5"));
        dialogs.answerWith({DialogAnswer::Yes});
        custom->SaveClick();
        custom->accept();
    });
    main->action(QStringLiteral("ConfigureNewEnvelope1"))->trigger();
    // Read from the main window's own records; the fixture's envelopes object is a different one
    // and is not reloaded here.
    EXPECT_EQ(main->envelopes().slot(1).EnvLength, defaultSlotRecord(1, false).EnvLength);
}
