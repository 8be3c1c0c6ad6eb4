// The fonts of envelopes and label sheets, chosen area by area and written
// at once.
#include "envelope/EnvelopeData.h"
#include "envelope/ui/EnvelopeView.h"
#include "envelope/ui/MainForm.h"
#include "envelope/ui/SlotButtonRow.h"
#include "labels/LabelData.h"
#include "labels/ui/AdjFontForm.h"
#include "labels/ui/LabelTypeButtons.h"
#include "labels/ui/LabelWindows.h"
#include "support/MainWindowFixture.h"
#include "support/Screenshots.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// The stored helpers build a second data object over the same folder, so an expectation on them
// shows what reached the disk and not just what the open form or window holds in memory.
class FontsWindow : public MainWindowFixture {
protected:
    // The mode has to be applied before a slot is asked for, as that is what loads the data. The
    // result is returned by value because the object it comes from ends with this function.
    TEnvelopeSettings storedSlot(int slot)
    {
        EnvelopeData reread(folders.dataFolder, dialogs);
        reread.ApplyMode(false);
        return reread.slot(slot);
    }
    TLabelSettings storedLabel(int type)
    {
        LabelData reread(folders.dataFolder, dialogs);
        reread.LoadLabelData(false);
        return reread.type(type);
    }
    // The name is longer than the 31 characters a record keeps, so the stored name must come back
    // as "Liberation Serif, a name longer".
    const TFontSpec serif{QStringLiteral("Liberation Serif, a name longer than thirty-one"), 15, TFontSpec::Italic,
                          0x0000FF};
};

} // namespace

TEST_F(FontsWindow, anEnvelopeAreaGetsTheChosenFontWhateverEnvelopeIsShown)
{
    auto form = open(); // slot 1 on screen
    // This is a copy taken before the change, because the window edits the form's own envelopes
    // and a later look at slot 3 would already show the new font.
    const TEnvelopeSettings before = form->envelopes().slot(3);
    TAdjFontForm fonts(context, form->envelopes());
    dialogs.fontAnswer = serif;
    fonts.chooseEnvelopeFont(3, FontArea::Note);
    EXPECT_EQ(dialogs.fontsAsked.last(), before.NoteFont) << "preset with the area's font";
    const TEnvelopeSettings after = storedSlot(3);
    EXPECT_EQ(after.NoteFont.Name, serif.Name.left(31));
    EXPECT_EQ(after.NoteFont.Size, 15);
    EXPECT_EQ(after.NoteFont.Color, 0x0000FFu);
    // The other two fonts of slot 3, and the same area of slot 1, which is on screen, must stay as
    // they were. An edit that went to the shown envelope instead of the asked one would fail here.
    EXPECT_EQ(after.AddressFont, before.AddressFont) << "only the chosen area";
    EXPECT_EQ(after.ReturnFont, before.ReturnFont);
    EXPECT_EQ(storedSlot(1).NoteFont, form->envelopes().slot(1).NoteFont);

    // A cancelled font dialog changes nothing but still writes the file.
    QFile::remove(form->envelopes().dataFilePath());
    // An unset answer stands for a cancelled font dialog. The data file was removed just above, so
    // if it exists after the next call, that call wrote it.
    dialogs.fontAnswer.reset();
    fonts.chooseEnvelopeFont(2, FontArea::Address);
    EXPECT_TRUE(QFile::exists(form->envelopes().dataFilePath()));
    // The rewritten file must hold the same font as the envelopes in memory, so the write after a
    // cancel loses nothing.
    EXPECT_EQ(storedSlot(2).AddressFont, form->envelopes().slot(2).AddressFont);
}

TEST_F(FontsWindow, aLabelSheetsFontsGoToTheLabelDataFile)
{
    EnvelopeData envelopes(folders.dataFolder, dialogs);
    envelopes.ApplyMode(false);
    TAdjFontForm fonts(context, envelopes);
    fonts.show();
    keepScreenshot(fonts.grab().toImage(), "fonts.png");
    EXPECT_EQ(fonts.labelButtons()->button(1)->objectName(), QStringLiteral("Label5160CMD"));
    // Taken from disk before the choice, so the address font can be compared with its stored value
    // after the return font has changed.
    const TLabelSettings before = storedLabel(1);
    dialogs.fontAnswer = serif;
    fonts.chooseLabelFont(1, FontArea::ReturnAddress);
    EXPECT_EQ(storedLabel(1).ReturnFont.Size, 15);
    EXPECT_EQ(storedLabel(1).AddressFont, before.AddressFont);

    // The chooser of a label sheet offers the two address areas only.
    bool offered = false;
    // The callback must be set up before the click further down, because the click opens the
    // chooser and comes back once it is closed.
    whenModal<FontAreaChooser>([&](FontAreaChooser *chooser) {
        offered = true;
        // The chooser names the sheet, in its title and at its head, and is
        // wide enough for the title to show whole.
        EXPECT_TRUE(chooser->windowTitle().startsWith(QStringLiteral("Change Fonts for:  "))) << qPrintable(chooser->windowTitle());
        EXPECT_TRUE(chooser->windowTitle().endsWith(QStringLiteral(" Labels")));
        // The right side is the title's fixed text with no sheet name in it, so a longer title
        // must have a name in the middle.
        EXPECT_GT(chooser->windowTitle().size(), QStringLiteral("Change Fonts for:   Labels").size());
        const auto *heading = chooser->findChild<QLabel *>(QStringLiteral("lblHeading"));
        ASSERT_NE(heading, nullptr);
        // The title has two spaces after its colon; simplified() makes them one, which is how the
        // heading is spelled.
        EXPECT_EQ(heading->text(), chooser->windowTitle().simplified());
        EXPECT_GE(chooser->width(), chooser->fontMetrics().horizontalAdvance(chooser->windowTitle()));
        QStringList captions;
        for (QPushButton *b : chooser->findChildren<QPushButton *>())
            captions << b->text();
        // Comparing the whole list checks the order too and shows there is no third area. The
        // blanks and the ampersand belong to the raw caption.
        EXPECT_EQ(captions, (QStringList{"Address Text", "Return Address Text", " &Cancel "}));
        chooser->choose(FontArea::Address);
    });
    fonts.labelButtons()->button(4)->click();
    // The expectations about the chooser sit in the callback, so without this flag the test would
    // pass them by if no chooser opened.
    EXPECT_TRUE(offered);
    // The scripted font answer is still the one set for sheet 1, hence size 15 again.
    EXPECT_EQ(storedLabel(4).AddressFont.Size, 15);

    // Cancel in an envelope's chooser changes and writes nothing.
    QFile::remove(envelopes.dataFilePath());
    whenModal<FontAreaChooser>([&](FontAreaChooser *chooser) {
        EXPECT_TRUE(chooser->windowTitle().endsWith(QStringLiteral(" Envelope")));
        chooser->reject();
    });
    fonts.slotButtons()->button(2)->click();
    // Unlike a cancelled font dialog, which still writes, leaving at the area chooser must not
    // bring the removed file back.
    EXPECT_FALSE(QFile::exists(envelopes.dataFilePath()));
}

TEST_F(FontsWindow, theMainWindowShowsTheNewFontAfterTheWindow)
{
    auto form = open();
    new LabelWindows(*form, context);
    dialogs.fontAnswer = serif;
    whenModal<TAdjFontForm>([&](TAdjFontForm *fonts) {
        fonts->chooseEnvelopeFont(1, FontArea::Address);
        // The window is modal, so it has to be closed here before the trigger below can return.
        fonts->accept();
    });
    form->action(QStringLiteral("Fonts1"))->trigger();
    // Slot 1 is the envelope on screen, so the change must show both in the current settings and
    // in the address box, whose italic comes from the chosen font.
    EXPECT_EQ(form->envelopes().current().AddressFont.Size, 15);
    EXPECT_TRUE(form->view()->addressMemo()->font().italic());
}
