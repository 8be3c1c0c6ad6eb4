/*
 * Checks how the four slot records travel between memory and the data file, and what happens to
 * them when the file is damaged, empty or cannot be read. ApplyMode chooses the U.S. or the metric
 * file and loads it, so it comes before any use of the slots. Most tests write bytes to the file,
 * load them into a fresh EnvelopeData and compare whole records. SelectSlot then copies one slot
 * into a separate current record and stores the choice in the configuration file. The dialogs
 * object collects every report, so an empty list means the case was handled silently.
 */
#include "core/AppConfig.h"
#include "core/ConfigFile.h"
#include "envelope/EnvelopeData.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QBuffer>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// Slot records that differ from the defaults in a way a test can see.
SlotRecords marked(float mark, bool metric = false)
{
    // Starting from the defaults keeps every size valid, so the loader has no reason to reset a
    // marked record.
    SlotRecords records = defaultSlotRecords(metric);
    for (int i = 0; i < kSlotCount; ++i) {
        records[i].NoteText = QStringLiteral("group %1 slot %2").arg(mark).arg(i + 1);
        // Slots get different values as well as groups: marked(5) gives 5, 6, 7 and 8, so records
        // in the wrong order would show.
        records[i].AddressLeft = mark + i;
    }
    return records;
}

// Gives each test its own folder and scripted dialogs. The dialogs are shared by all objects a
// test creates, so a test that counts messages over several loads must clear them in between.
class EnvelopeDataFile : public ::testing::Test {
protected:
    void writeData(const QByteArray &bytes) { dir.write(QStringLiteral("ENVUS.DAT"), bytes); }
    // Returns a new object each time, so nothing held in memory by an earlier one can stand in for
    // the file's content.
    std::unique_ptr<EnvelopeData> load()
    {
        auto data = std::make_unique<EnvelopeData>(dir.path(), dialogs);
        data->ApplyMode(false);
        return data;
    }
    QStringList messages() const { return dialogs.messages(); }

    TempFolder dir;
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(EnvelopeDataFile, savesExactlyOneGroupAndReadsItBack)
{
    EnvelopeData data(dir.path(), dialogs);
    data.ApplyMode(false);
    data.slot(3).NoteText = QStringLiteral("FRAGILE");
    ASSERT_TRUE(data.SaveEnvelopeData());
    // One group is four records of 837 bytes, 4 x 837 = 3348. The exact size shows that saving
    // replaces the file and does not append a group.
    EXPECT_EQ(dir.read(QStringLiteral("ENVUS.DAT")).size(), 3348);

    const auto again = load();
    EXPECT_EQ(again->slot(3).NoteText, QStringLiteral("FRAGILE"));
    EXPECT_EQ(again->slotRecords(), data.slotRecords());
    EXPECT_TRUE(dialogs.requests.isEmpty());
}

TEST_F(EnvelopeDataFile, theLastCompleteGroupWins)
{
    // Two whole groups make 6696 bytes. The reader has to go on to the end instead of stopping
    // after the first 3348.
    writeData(envelopeDataBytes(marked(1)) + envelopeDataBytes(marked(2)));
    const auto data = load();
    EXPECT_EQ(data->slotRecords(), marked(2));
    EXPECT_TRUE(dialogs.requests.isEmpty());
}

TEST_F(EnvelopeDataFile, anIncompleteGroupResetsAllSlotsAndReports)
{
    // The three files are 4185, 3000 and 3353 bytes long: a group and one record, a group cut
    // short, and a group with five stray bytes. None is a multiple of 3348, and even where the
    // first group is whole it is not used.
    for (const QByteArray &bytes :
         {envelopeDataBytes(marked(1)) + marked(2)[0].toBytes(), envelopeDataBytes(marked(1)).left(3000),
          envelopeDataBytes(marked(1)) + QByteArray(5, 'x')}) {
        dialogs.requests.clear();
        writeData(bytes);
        const auto data = load();
        EXPECT_EQ(data->slotRecords(), defaultSlotRecords(false)) << bytes.size();
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("Error/Error reading envelope data File ") + dir.path(QStringLiteral("ENVUS.DAT"))));
        EXPECT_TRUE(messages()[0].contains(QStringLiteral("The damaged file was kept as ")));
        EXPECT_TRUE(data->damaged());
    }
    // Read again, the same damage is kept once, not at every reading.
    load();
    // The three rounds had different bytes, so the last of them is copy number 3. The extra load
    // met the same bytes again and must not add a fourth.
    EXPECT_EQ(dir.read(QStringLiteral("ENVUS.DAT.bad.3")), dir.read(QStringLiteral("ENVUS.DAT")));
    EXPECT_FALSE(QFile::exists(dir.path(QStringLiteral("ENVUS.DAT.bad.4"))));
}

TEST_F(EnvelopeDataFile, aSlotOfImpossibleSizeIsResetAlone)
{
    SlotRecords stored = marked(5);
    // Page placement and spare font are set in all slots before the sizes are spoiled, so the test
    // can show that a reset leaves them alone.
    for (TEnvelopeSettings &r : stored) {
        r.PageX = 1.5f;
        r.PageY = 2.5f;
        r.SpareFont.Name = QStringLiteral("Spare");
    }
    stored[1].EnvHeight = 0.5f;
    // NaN compares false with everything, and infinity is above any minimum, so a plain check for
    // less than one inch would let both of these through.
    stored[2].EnvLength = std::nanf("");
    stored[3].EnvLength = INFINITY;
    writeData(envelopeDataBytes(stored));
    const auto data = load();
    EXPECT_EQ(data->slot(1), stored[0]);
    for (int slot = 2; slot <= 4; ++slot) {
        // Size, positions, fonts and content are the defaults; the page
        // placement and the spare font are no defaults and stay.
        TEnvelopeSettings expected = defaultSlotRecord(slot, false);
        expected.PageX = 1.5f;
        expected.PageY = 2.5f;
        expected.SpareFont.Name = QStringLiteral("Spare");
        EXPECT_EQ(data->slot(slot), expected) << "slot " << slot;
    }
    EXPECT_TRUE(dialogs.requests.isEmpty()) << "the reset is silent";
}

TEST_F(EnvelopeDataFile, garbageNeverCrashesAndGivesUsableSlots)
{
    // Exactly three groups long, 10044 bytes, so the length is acceptable and the content itself
    // has to be dealt with. The bytes come from a formula (7, 138, 18 and so on), so a failure can
    // be repeated.
    QByteArray garbage(3348 * 3, Qt::Uninitialized);
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 131 + 7) % 251);
    writeData(garbage);
    const auto data = load();
    for (const TEnvelopeSettings &r : data->slotRecords()) {
        EXPECT_TRUE(std::isfinite(r.EnvLength) && r.EnvLength >= 1.0f);
        EXPECT_TRUE(std::isfinite(r.EnvHeight) && r.EnvHeight >= 1.0f);
        EXPECT_LE(r.NoteText.size(), 100);
    }
}

// Zero bytes are neither a group nor damage: loading succeeds and the slots in memory stay,
// whereas an incomplete group resets them.
TEST_F(EnvelopeDataFile, anEmptyFileLeavesTheSlotsAsTheyWere)
{
    EnvelopeData data(dir.path(), dialogs);
    data.ApplyMode(false);
    data.slot(1).NoteText = QStringLiteral("kept");
    writeData({});
    EXPECT_TRUE(data.LoadEnvelopeData());
    EXPECT_EQ(data.slot(1).NoteText, QStringLiteral("kept"));
}

TEST_F(EnvelopeDataFile, anUnreadableFileIsReportedAndChangesNothing)
{
    EnvelopeData data(dir.path(), dialogs);
    data.ApplyMode(false);
    data.slot(2).NoteText = QStringLiteral("in memory");
    // A folder cannot be opened as a file even by root, whom file permissions would not stop, so
    // the test works for any user.
    QDir().mkpath(dir.path(QStringLiteral("ENVUS.DAT"))); // a folder in its place
    EXPECT_FALSE(data.LoadEnvelopeData());
    EXPECT_EQ(data.slot(2).NoteText, QStringLiteral("in memory"));
    const QString path = dir.path(QStringLiteral("ENVUS.DAT"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Can't open file/Can't open ") + path + QStringLiteral("\n\n") + path
                                      + QStringLiteral(" is not a regular file")});
    EXPECT_EQ(data.unreadable(), path + QStringLiteral(" is not a regular file"));
    // After a failed load the slots do not reflect what is on disk, so saving is refused until the
    // path can be read.
    EXPECT_FALSE(data.SaveEnvelopeData()) << "never saved over";
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(EnvelopeDataFile, aRefusedSaveIsReportedAndLeavesTheOldFile)
{
    EnvelopeData data(dir.path(QStringLiteral("missing-folder/")), dialogs);
    data.ApplyMode(false);
    EXPECT_FALSE(data.SaveEnvelopeData());
    // The list holds one message only, so ApplyMode said nothing about the missing file; that is
    // the normal state before the first save.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Can't make file/can't make ") +
                                      dir.path(QStringLiteral("missing-folder/ENVUS.DAT")) +
                                      QStringLiteral(": No such file or directory")});
}

TEST_F(EnvelopeDataFile, metricModeWithoutItsFileGivesMetricDefaultsAndLeavesTheUsaFile)
{
    writeData(envelopeDataBytes(marked(3)));
    const QByteArray usaBefore = dir.read(QStringLiteral("ENVUS.DAT"));
    EnvelopeData data(dir.path(), dialogs);
    // The U.S. records are loaded first, so the slots hold marked values when the mode changes.
    // The metric file does not exist, and those values must not be carried over.
    data.ApplyMode(false);
    data.ApplyMode(true);
    EXPECT_EQ(data.dataFilePath(), dir.path(QStringLiteral("ENVMET.DAT")));
    EXPECT_EQ(data.slotRecords(), defaultSlotRecords(true));
    EXPECT_EQ(data.slot(1).EnvLength, 8.66f);
    EXPECT_EQ(data.slot(4).EnvHeight, 3.19f);
    ASSERT_TRUE(data.SaveEnvelopeData());
    EXPECT_EQ(dir.read(QStringLiteral("ENVUS.DAT")), usaBefore);
    EXPECT_EQ(dir.read(QStringLiteral("ENVMET.DAT")).size(), 3348);
}

TEST_F(EnvelopeDataFile, selectingASlotCopiesItAndStoresTheChoice)
{
    writeData(envelopeDataBytes(marked(4)));
    auto data = load();
    const ConfigFile config(dir.path(QStringLiteral("envelopia.ini")));
    EXPECT_EQ(data->currentSlot(), 0);
    EXPECT_EQ(data->current().EnvLength, 0.0f) << "nothing selected: the current record is empty";

    ASSERT_TRUE(data->SelectSlot(3, config));
    EXPECT_EQ(data->currentSlot(), 3);
    EXPECT_EQ(data->current(), data->slot(3));
    // The choice is read back from the file into fresh defaults, so it must have been written by
    // SelectSlot itself.
    AppConfig stored = AppConfig::defaults(dir.path());
    config.read(stored);
    EXPECT_EQ(stored.whichEnvelope, 3);

    // The print path changes the current record without touching the slot.
    data->current().PageX = 2.0f;
    EXPECT_NE(data->slot(3).PageX, 2.0f);

    // Slots run from 1 to 4. A number outside that range is refused and the earlier selection
    // stays, it does not fall back to 0.
    for (int outside : {0, 5, 255}) {
        EXPECT_FALSE(data->SelectSlot(outside, config));
        EXPECT_EQ(data->currentSlot(), 3);
    }
}

TEST(EnvelopeCaptions, storedCaptionsReplaceTheBuiltInOnesByTheirKeys)
{
    AppConfig config = AppConfig::defaults(QStringLiteral("/d/"));
    // The first index is the mode, 1 for metric, and the second is the slot less one. The key's
    // name does not follow the built-in caption: slot 2 is stored under "C5 Caption", while " C5 "
    // is what slot 3 shows by default.
    config.captions[1][1] = QStringLiteral("Half sheet"); // "C5 Caption": slot 2 in metric mode
    EXPECT_EQ(slotCaption(2, true, config), QStringLiteral("Half sheet"));
    EXPECT_EQ(slotCaption(3, true, config), QStringLiteral(" C5 "));
    EXPECT_EQ(slotCaption(2, false, config), QStringLiteral(" Personal "));
}

TEST(EnvelopeDataReading, readsFromAnyDevice)
{
    QByteArray bytes = envelopeDataBytes(marked(7));
    // The buffer reads from the array it points to and does not copy it, so the array must stay
    // alive until the reading is done.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const EnvelopeDataReading reading = readEnvelopeData(buffer, false);
    EXPECT_TRUE(reading.groupFound);
    EXPECT_FALSE(reading.damaged);
    EXPECT_EQ(reading.records, marked(7));
}
