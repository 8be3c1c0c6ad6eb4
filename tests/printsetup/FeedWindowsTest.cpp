/*
 * Tests choosing an envelope feed and adjusting it, both through FeedSettings directly and through
 * the two windows built on it. A choice or adjustment is written to the ini file at once; stored()
 * reads that file again, so the tests see what was saved and not just what is held in memory.
 * Messages go to scripted dialogs that record the requests and give prepared answers. Selecting a
 * feed resets the adjustments, so a test that needs both selects first and adjusts afterwards.
 */
#include "core/ConfigFile.h"
#include "printsetup/FeedSettings.h"
#include "printsetup/ui/CorrectionForm.h"
#include "printsetup/FeedMethods.h"
#include "printsetup/FeedPictures.h"
#include "printsetup/ui/EnvFeedForm.h"
#include "support/ScriptedDialogs.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QPushButton>
#include <QSet>
#include <QLabel>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// Declaration order is needed: config's path comes from dir, and feed is built from settings,
// config and dialogs, so it must come after them. Some tests change settings directly, and feed
// works on that same object.
class FeedWindows : public ::testing::Test {
protected:
    FeedWindows()
        : config(dir.path(QStringLiteral("envelopia.ini"))), settings(AppConfig::defaults(dir.path())),
          feed(settings, config, dialogs)
    {
    }
    AppConfig stored() const
    {
        // Starts from the defaults and reads the file over them, so nothing comes from the
        // settings in memory.
        AppConfig c = AppConfig::defaults(dir.path());
        config.read(c);
        return c;
    }

    TempFolder dir;
    ConfigFile config;
    AppConfig settings;
    ScriptedDialogs dialogs;
    RecordingHelp help;
    FeedSettings feed;
};

} // namespace

TEST_F(FeedWindows, choosingAFeedResetsTheAdjustmentsAndSaysSoWhenOneWasSet)
{
    feed.selectFeedMethod(3);
    // Nothing was adjusted yet, so the reset is silent.
    EXPECT_TRUE(dialogs.requests.isEmpty());
    EXPECT_EQ(stored().envelopeFeed, 3);

    feed.setShiftEnvelope(2);
    feed.selectFeedMethod(3); // the same method again
    // Choosing the feed already in use still resets: the shift goes from 2 to 0 and the user is
    // told.
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].heading, QStringLiteral("New Envelope Feed"));
    EXPECT_EQ(dialogs.requests[0].text,
              QStringLiteral("A new Envelope Feed has been selected\r\nFeed adjustments have been reset to defaults."));
    EXPECT_EQ(stored().shiftEnvelope, 0);

    feed.setRotate180(true);
    feed.selectFeedMethod(6);
    // The list is not emptied between steps: one request came from the shift, one from the
    // rotation.
    EXPECT_EQ(dialogs.requests.size(), 2);
    EXPECT_FALSE(stored().flag(ConfigFlag::Rotate180Degrees));
    EXPECT_EQ(stored().envelopeFeed, 6);
}

TEST_F(FeedWindows, feedWindowMarksTheChosenButton)
{
    TEnvFeedForm form(feed, dialogs, help);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Envelopia Envelope Feed"));
    EXPECT_EQ(form.statusText(), QStringLiteral("Currently selected:   No feed selected"));

    auto *seven = form.findChild<QToolButton *>(QStringLiteral("DJFrontWay2CMD"));
    ASSERT_NE(seven, nullptr);
    QTest::mouseClick(seven, Qt::LeftButton);
    EXPECT_EQ(form.statusText(),
              QStringLiteral("Currently selected:   Ink Jet Compatible Front Feed  (right side, face down, flap left, "
                             "print turned round)"));
    EXPECT_TRUE(seven->isChecked());
    EXPECT_EQ(seven->text(), QStringLiteral(" ( Selected ) "));
    EXPECT_EQ(form.findChild<QToolButton *>(QStringLiteral("MyWay1CMD"))->text(), QString());
    EXPECT_EQ(stored().envelopeFeed, 7);
    // Every picture says what it shows, and a click on its words chooses it;
    // no two feeds look or read alike.
    QSet<QString> captions;
    // Searched for each new picture; QImage compares contents, so two feeds drawn alike are
    // caught.
    QList<QImage> pictures;
    for (int code = 1; code <= 10; ++code) {
        captions << feedCaption(code);
        const QImage picture = drawFeedPicture(code, 64);
        EXPECT_FALSE(pictures.contains(picture)) << "feed " << code << " looks like another";
        pictures << picture;
        const auto *caption = form.findChild<QLabel *>(feedButtonName(code) + QStringLiteral("Caption"));
        ASSERT_NE(caption, nullptr) << code;
        EXPECT_EQ(caption->text(), feedCaption(code));
        EXPECT_FALSE(caption->text().isEmpty()) << code;
    }
    // A set drops duplicates, so ten entries mean ten different captions.
    EXPECT_EQ(captions.size(), 10);
    QTest::mouseClick(form.findChild<QLabel *>(QStringLiteral("MyWay1CMDCaption")), Qt::LeftButton);
    EXPECT_EQ(stored().envelopeFeed, 1);
    EXPECT_TRUE(form.statusText().endsWith(QStringLiteral("(left side, face up)")));
    form.adjustSize();
    keepScreenshot(form.grab().toImage(), "feedform.png");
}

TEST_F(FeedWindows, feedWindowShowsACodeAbove11As10)
{
    // Set straight in memory, past selectFeedMethod; 40 is above 11, and building the window turns
    // it into 10.
    settings.envelopeFeed = 40;
    TEnvFeedForm form(feed, dialogs, help);
    EXPECT_EQ(form.statusText(), QStringLiteral("Currently selected:   Envelope Mode Front Feed  (long edge first, face down)"));
    EXPECT_TRUE(form.findChild<QToolButton *>(QStringLiteral("BJEnvWay2CMD"))->isChecked());
    // From now on the code is 10, in memory and in the file.
    EXPECT_EQ(settings.envelopeFeed, 10);
    EXPECT_EQ(stored().envelopeFeed, 10);
}

TEST_F(FeedWindows, closingWithoutAFeedAsksFirst)
{
    TEnvFeedForm form(feed, dialogs, help);
    form.show();
    // The answer has to be queued before the click, since the question is asked and answered
    // within it.
    dialogs.answerWith({DialogAnswer::Ok});
    form.CloseCMDClick();
    EXPECT_TRUE(form.isVisible()) << "OK goes back to choosing";
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].text, QStringLiteral("You must select a feed method to print envelopes correctly"));

    dialogs.answerWith({DialogAnswer::Cancel});
    form.CloseCMDClick();
    EXPECT_FALSE(form.isVisible());

    feed.selectFeedMethod(2);
    TEnvFeedForm chosen(feed, dialogs, help);
    chosen.show();
    chosen.CloseCMDClick();
    EXPECT_FALSE(chosen.isVisible());
    // Still 2, both from the first window.
    EXPECT_EQ(dialogs.requests.size(), 2) << "no question once a feed is chosen";
}

TEST_F(FeedWindows, adjustmentsNeedAFeedMethod)
{
    TEnvFeedForm form(feed, dialogs, help);
    QAction *adjust = nullptr;
    // The action is found by its menu text, mnemonic mark included, so rewording the entry breaks
    // this search.
    for (QAction *a : form.findChildren<QAction *>()) {
        if (a->text() == QLatin1String("&Adjustments"))
            adjust = a;
    }
    ASSERT_NE(adjust, nullptr);
    adjust->trigger();
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].heading, QStringLiteral("Select a feed method"));
    EXPECT_EQ(dialogs.requests[0].text, QStringLiteral("You have to select a Feed Method before adjusting it"));
}

TEST_F(FeedWindows, adjustmentsAreStoredWhenClicked)
{
    feed.selectFeedMethod(6);
    // Must follow the selection, which would set the shift back to 0. As the radio buttons below
    // show, 1 is the right shift, 2 the left and 0 none.
    feed.setShiftEnvelope(1);
    TCorrectionForm form(feed, dialogs, help);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Envelope  Feed Adjustments"));
    EXPECT_TRUE(form.findChild<QRadioButton *>(QStringLiteral("rbShiftRight"))->isChecked());

    form.findChild<QCheckBox *>(QStringLiteral("cbRotate180"))->click();
    // A click is saved by itself; there is no confirming step.
    EXPECT_TRUE(stored().flag(ConfigFlag::Rotate180Degrees));
    form.findChild<QRadioButton *>(QStringLiteral("rbShiftLeft"))->click();
    EXPECT_EQ(stored().shiftEnvelope, 2);
    form.adjustSize();
    keepScreenshot(form.grab().toImage(), "correctionform.png");

    for (QPushButton *b : form.findChildren<QPushButton *>()) {
        if (b->text() == QLatin1String(" &Reset to Defaults "))
            b->click();
    }
    EXPECT_FALSE(stored().flag(ConfigFlag::Rotate180Degrees));
    EXPECT_EQ(stored().shiftEnvelope, 0);
    // The window must follow the reset too, not just the file.
    EXPECT_FALSE(form.findChild<QCheckBox *>(QStringLiteral("cbRotate180"))->isChecked());
    EXPECT_TRUE(form.findChild<QRadioButton *>(QStringLiteral("rbNoShift"))->isChecked());
}

TEST_F(FeedWindows, noShiftRadioIsCheckedForAnUnknownShift)
{
    // 44 is none of the three known shifts, so no radio button is checked; the window does not
    // fall back to one of them.
    settings.shiftEnvelope = 44;
    TCorrectionForm form(feed, dialogs, help);
    for (const char *name : {"rbNoShift", "rbShiftRight", "rbShiftLeft"})
        EXPECT_FALSE(form.findChild<QRadioButton *>(QLatin1String(name))->isChecked()) << name;
}
