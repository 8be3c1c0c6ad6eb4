/*
 * Checks how settings travel between the ini file and AppConfig, and how a stored window placement
 * is made usable on the screens at hand. The configuration tests start from defaults, let
 * ConfigFile lay the stored values over them and compare the result, either from hand-written ini
 * text or after the writers have run. The placement tests follow a window from its stored numbers
 * through the functions that correct its position, which work on plain sizes and rectangles and
 * need no real screen.
 */
#include "core/ConfigFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace envelopia;
using envelopia::test::TempFolder;

namespace {

// Reading changes a config that already holds the defaults, so a key missing from the file keeps
// its default value. The data folder matters because the default book folder and address file are
// built from it.
AppConfig readFrom(const QString &path, const QString &dataFolder = QStringLiteral("/data/Envelopia/"))
{
    AppConfig config = AppConfig::defaults(dataFolder);
    ConfigFile(path).read(config);
    return config;
}

} // namespace

TEST(ConfigFile, firstRunWithoutAFileGivesTheDefaults)
{
    TempFolder dir;
    const AppConfig c = readFrom(dir.path(QStringLiteral("envelopia.ini")));
    EXPECT_EQ(c.whichEnvelope, 1);
    EXPECT_EQ(c.envelopeFeed, 0);
    EXPECT_FALSE(c.flag(ConfigFlag::MetricMode));
    EXPECT_TRUE(c.flag(ConfigFlag::ShowHints));
    EXPECT_TRUE(c.flag(ConfigFlag::ConfirmEnvelopePrint));
    EXPECT_TRUE(c.flag(ConfigFlag::WarnForTextOverflow));
    EXPECT_TRUE(c.flag(ConfigFlag::ShiftReturnAddressForLogo));
    EXPECT_TRUE(c.flag(ConfigFlag::ShowLogoInfo));
    EXPECT_TRUE(c.flag(ConfigFlag::HumanReadableBarcode));
    EXPECT_TRUE(c.flag(ConfigFlag::UseDeliveryPointInBarcode));
    EXPECT_TRUE(c.flag(ConfigFlag::UseSmallBarcodesOnLabels));
    EXPECT_FALSE(c.flag(ConfigFlag::Rotate180Degrees));
    EXPECT_FALSE(c.flag(ConfigFlag::CenterJustifyAddress));
    EXPECT_EQ(c.shiftEnvelope, 0);
    EXPECT_EQ(c.sortKey, 1);
    EXPECT_EQ(c.defaultPaperSource, -10000);
    EXPECT_EQ(c.defaultPrinter, QString());
    EXPECT_EQ(c.openBookDir, QStringLiteral("/data/Envelopia/"));
    EXPECT_EQ(c.addressFileName, QStringLiteral("/data/Envelopia/DEFAULT.ADD"));
    EXPECT_EQ(c.addressBackupDir, QString());
    EXPECT_EQ(c.cardFileName, QString());
    EXPECT_EQ(c.captions[0][0], QString());
}

TEST(ConfigFile, storedValuesAreReadWithTheirEncodings)
{
    TempFolder dir;
    // The numbers show three encodings. 0x0B is hexadecimal and reads as 11. The shift keeps just
    // its low byte, so 300 becomes 300 - 256 = 44. The paper source 258 would become 2 if it were
    // cut the same way, and must stay 258.
    const QString path = dir.write(QStringLiteral("envelopia.ini"),
        "[ENVELOPE FEED]\r\nEnvelopeFeed=0x0B\r\n"
        "[preferences]\r\nshift envelope=300\r\nMetric Mode=metric\r\nShow Hints=0\r\n"
        "Rotate 180 Degrees=7\r\n"
        "[WHICH ENVELOPE]\r\nWHICH ENVELOPE=3\r\n"
        "[PRINTER]\r\nDefault Printer=Office Laser\r\nDefault Paper Source=258\r\n"
        "[ENVELOPE CAPTIONS]\r\nC5 Caption=Half A4\r\n");
    const AppConfig c = readFrom(path);
    EXPECT_EQ(c.envelopeFeed, 11);
    EXPECT_EQ(c.shiftEnvelope, 44);
    EXPECT_FALSE(c.flag(ConfigFlag::MetricMode)) << "a word reads as the default";
    EXPECT_FALSE(c.flag(ConfigFlag::ShowHints));
    EXPECT_TRUE(c.flag(ConfigFlag::Rotate180Degrees)) << "any non-zero value is yes";
    EXPECT_EQ(c.whichEnvelope, 3);
    EXPECT_EQ(c.defaultPrinter, QStringLiteral("Office Laser"));
    EXPECT_EQ(c.defaultPaperSource, 258) << "the paper source is a full integer";
    // The first index is the envelope slot less one and the second is 1 for metric, so the C5 key,
    // slot 2 in metric mode, lands in [1][1]. Its non-metric neighbour stays empty.
    EXPECT_EQ(c.captions[1][1], QStringLiteral("Half A4"));
    EXPECT_EQ(c.captions[1][0], QString());
}

TEST(ConfigFile, eachWriterStoresItsKeysForTheNextRead)
{
    TempFolder dir;
    const ConfigFile config(dir.path(QStringLiteral("envelopia.ini")));
    config.writeFlag(ConfigFlag::MetricMode, true);
    config.writeFlag(ConfigFlag::ShowHints, false);
    config.writeFlag(ConfigFlag::UseSmallBarcodesOnLabels, false);
    config.writeEnvelopeFeed(7);
    config.writeShiftEnvelope(2);
    config.writeDefaultPrinter(QStringLiteral("Label Printer"), 4);
    config.writeOpenBookDir(QStringLiteral("/books/"));
    config.writeCardFileName(QStringLiteral("/cards/friends.crd"));
    config.writeLogoEditProgName(QStringLiteral("gimp"));
    config.writeAddressFileName(QStringLiteral("/books/CLUB.ADD"));
    config.writeAddressBackupDir(QStringLiteral("/backup/"));
    config.writeSortKey(4);
    config.writeWhichEnvelope(2);
    // Slots count from 1 here but from 0 in AppConfig: slot 4 non-metric is read back from
    // captions[3][0], slot 3 metric from captions[2][1].
    config.writeCaption(4, false, QStringLiteral("Invites"));
    config.writeCaption(3, true, QStringLiteral("Big"));

    const AppConfig c = readFrom(config.path());
    EXPECT_TRUE(c.flag(ConfigFlag::MetricMode));
    EXPECT_FALSE(c.flag(ConfigFlag::ShowHints));
    EXPECT_FALSE(c.flag(ConfigFlag::UseSmallBarcodesOnLabels));
    EXPECT_TRUE(c.flag(ConfigFlag::ConfirmEnvelopePrint)) << "keys not written keep their defaults";
    EXPECT_EQ(c.envelopeFeed, 7);
    EXPECT_EQ(c.shiftEnvelope, 2);
    EXPECT_EQ(c.defaultPrinter, QStringLiteral("Label Printer"));
    EXPECT_EQ(c.defaultPaperSource, 4);
    EXPECT_EQ(c.openBookDir, QStringLiteral("/books/"));
    EXPECT_EQ(c.cardFileName, QStringLiteral("/cards/friends.crd"));
    EXPECT_EQ(c.logoEditProgName, QStringLiteral("gimp"));
    EXPECT_EQ(c.addressFileName, QStringLiteral("/books/CLUB.ADD"));
    EXPECT_EQ(c.addressBackupDir, QStringLiteral("/backup/"));
    EXPECT_EQ(c.sortKey, 4);
    EXPECT_EQ(c.whichEnvelope, 2);
    EXPECT_EQ(c.captions[3][0], QStringLiteral("Invites"));
    EXPECT_EQ(c.captions[2][1], QStringLiteral("Big"));

    // The raw bytes are checked as well, since reading back through the same class would not
    // notice a changed key name, key order or line ending.
    const QByteArray text = dir.read(QStringLiteral("envelopia.ini"));
    EXPECT_TRUE(text.contains("[ENVELOPE CAPTIONS]\r\nInvitation Caption=Invites\r\nC6 Caption=Big\r\n"));
    EXPECT_TRUE(text.contains("[PRINTER]\r\nDefault Printer=Label Printer\r\nDefault Paper Source=4\r\n"));
}

TEST(ConfigFile, shiftEnvelopeAbove252IsWrittenAsZero)
{
    TempFolder dir;
    const ConfigFile config(dir.path(QStringLiteral("envelopia.ini")));
    // 252 is the highest value kept. Anything above is replaced by 0, not cut to 252 or to its low
    // byte, so 300 gives 0 here although a hand-written 300 reads as 44. The final 1 shows that a
    // later write replaces the stored 0.
    for (const auto &[written, stored] : {std::pair{252, 252}, {253, 0}, {300, 0}, {1, 1}}) {
        config.writeShiftEnvelope(written);
        EXPECT_EQ(readFrom(config.path()).shiftEnvelope, stored) << written;
    }
}

TEST(ConfigFile, captionKeysBySlotAndMode)
{
    // Rows are slots 1 to 4, the first column the normal key and the second the metric one. These
    // names are the file format, so changing one would orphan captions users have already stored.
    const char *expected[4][2] = {{"Business Caption", "DL Caption"},
                                  {"Personal Caption", "C5 Caption"},
                                  {"Catalog Caption", "C6 Caption"},
                                  {"Invitation Caption", "C7 Caption"}};
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_EQ(captionKey(slot, false), QString::fromLatin1(expected[slot - 1][0]));
        EXPECT_EQ(captionKey(slot, true), QString::fromLatin1(expected[slot - 1][1]));
    }
}

TEST(WindowPlacement, readsStoredPlacementWithTheCurrentSizeAsDefault)
{
    TempFolder dir;
    const ConfigFile config(dir.path(QStringLiteral("envelopia.ini")));
    // Nothing is stored yet, so the position is 200, 200 and the size is the one passed in.
    EXPECT_EQ(config.readPlacement(QStringLiteral("MainForm"), QSize(626, 438)),
              (WindowPlacement{false, 200, 200, 626, 438}));

    config.writePlacement(QStringLiteral("MainForm"), {true, 5000, 30, 800, 600});
    // The window name is found in another case, and the 1 by 1 default must not show through. The
    // left edge of 5000 comes back as stored: reading does not fit the placement to a screen.
    EXPECT_EQ(config.readPlacement(QStringLiteral("mainform"), QSize(1, 1)),
              (WindowPlacement{true, 5000, 30, 800, 600}));
}

TEST(WindowPlacement, edgesBeyondTheScreenComeBackTo200)
{
    struct Case { int left, top; QSize screen; int wantLeft, wantTop; };
    // An edge may lie up to 30 pixels short of the screen size: 1024 - 30 = 994 and 768 - 30 = 738
    // are kept, one more of either goes back to 200. Left and top are judged separately, so 5000,
    // 100 becomes 200, 100. A negative left is not corrected here.
    const Case cases[] = {
        {5000, 100, {1024, 768}, 200, 100},
        {994, 738, {1024, 768}, 994, 738},
        {995, 739, {1024, 768}, 200, 200},
        {-50, 5000, {800, 600}, -50, 200},
    };
    for (const Case &c : cases) {
        const WindowPlacement fitted = fitPlacementToScreen({false, c.left, c.top, 626, 438}, c.screen);
        EXPECT_EQ(fitted.left, c.wantLeft) << c.left;
        EXPECT_EQ(fitted.top, c.wantTop) << c.top;
    }
}

TEST(WindowPlacement, aWindowWhoseTitleBarWouldBeOffEveryScreenComesBack)
{
    // The second screen starts at x = 1600 and is 24 pixels taller, so y = 1010 is below the first
    // screen but still on the second.
    const QList<QRect> screens = {QRect(0, 0, 1600, 1000), QRect(1600, 0, 1280, 1024)};
    struct Case { int left, top; int wantLeft, wantTop; };
    // Unlike the fit to one screen, a rejected position resets both edges: -700, 100 becomes 200,
    // 200 although its top was fine. With a width of 626, a window at -700 ends left of x = 0,
    // while one at -50 still reaches well onto the first screen.
    const Case cases[] = {
        {200, 180, 200, 180},   // on the first screen
        {200, -20, 200, 200},   // crept above the screen: back
        {2000, 1010, 2000, 1010}, // on the second, taller screen
        {-700, 100, 200, 200},  // off to the left, top edge on no screen
        {-50, 100, -50, 100},   // partly off, its top still reachable
    };
    for (const Case &c : cases) {
        const WindowPlacement kept = keepTitleBarOnAScreen({false, c.left, c.top, 626, 438}, screens);
        EXPECT_EQ(kept.left, c.wantLeft) << c.left << "," << c.top;
        EXPECT_EQ(kept.top, c.wantTop) << c.left << "," << c.top;
    }
}

TEST(WindowPlacement, startPlacementMaximisesOnlyOnSmallScreens)
{
    // The window is centred at its normal size: (640 - 626) / 2 = 7 and (480 - 438) / 2 = 21.
    const StartPlacement normal = mainWindowStartPlacement({640, 480});
    EXPECT_FALSE(normal.maximize);
    EXPECT_EQ(normal.left, 7);
    EXPECT_EQ(normal.top, 21);
    EXPECT_EQ(normal.width, 626);
    EXPECT_EQ(normal.height, 438);
    // Being too small in one direction is enough to maximise: 620 is narrower than 626, and 400 is
    // lower than 438. A screen of exactly 626 by 438 still counts as large enough.
    EXPECT_TRUE(mainWindowStartPlacement({620, 480}).maximize);
    EXPECT_TRUE(mainWindowStartPlacement({800, 400}).maximize);
    EXPECT_FALSE(mainWindowStartPlacement({626, 438}).maximize);
}
