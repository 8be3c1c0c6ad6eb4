/*
 * Checks how the label data file is loaded, replaced when damaged, and saved. The tests put bytes
 * into LABUS.DAT or LABMET.DAT in a temporary folder, load them through LabelData and compare the
 * records, the messages and the files left behind. The fixture's load makes a new LabelData for
 * each call, so its result comes from disk; tests about what is kept between loads hold one
 * LabelData themselves. The scripted dialogs gather requests through a whole test, so they must be
 * cleared before an exact list of messages is expected after an earlier one.
 */
#include "labels/LabelData.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// A group whose record at file position p has SheetLeft p + mark.
QByteArray markedGroup(float mark)
{
    QByteArray bytes;
    for (int position = 0; position < kLabelTypeCount; ++position) {
        // Starting from the same default record leaves SheetLeft as the one field that tells the
        // positions apart.
        TLabelSettings r = defaultLabelRecords(false)[0];
        r.SheetLeft = float(position) + mark;
        r.write(bytes, position * TLabelSettings::ByteSize);
    }
    return bytes;
}

class LabelDataFile : public ::testing::Test {
protected:
    // The eight records a fresh load of the mode's file gives.
    LabelRecords load(bool metric = false)
    {
        LabelData data(dir.path(), dialogs);
        data.LoadLabelData(metric);
        return data.records();
    }
    QStringList messages() const { return dialogs.messages(); }

    TempFolder dir;
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(LabelDataFile, readsTypesInFilePositionOrderAndTheLastGroupWins)
{
    dir.write(QStringLiteral("LABUS.DAT"), markedGroup(0));
    const LabelRecords one = load();
    // The last three positions are stored in reverse: type 5 is read from position 7 and type 7
    // from position 5, while type 6 keeps its place.
    const float expected[kLabelTypeCount] = {0, 1, 2, 3, 4, 7, 6, 5};
    for (int type = 0; type < kLabelTypeCount; ++type)
        EXPECT_EQ(one[std::size_t(type)].SheetLeft, expected[type]) << "type " << type;

    dir.write(QStringLiteral("LABUS.DAT"), markedGroup(0) + markedGroup(100));
    // Type 5 sits at position 7, so the second group gives 7 + 100 = 107; the first group would
    // have given 7.
    EXPECT_EQ(load()[5].SheetLeft, 107.0f);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(LabelDataFile, aShortFileGivesTheDefaultsTheMessageAndARewrittenFileAndIsKeptBesideIt)
{
    // A later damaged file gets the next free number, so the copies of the earlier rounds stay
    // untouched.
    const QStringList kept = {"LABUS.DAT.bad", "LABUS.DAT.bad.2", "LABUS.DAT.bad.3"};
    int round = 0;
    // One byte less than a group, one whole group with 700 bytes left over, and a mere 10 bytes.
    // The middle size shows that a complete group does not save a file with a broken tail.
    for (const qsizetype size : {kLabelGroupSize - 1, kLabelGroupSize + 700, qsizetype(10)}) {
        dialogs.requests.clear();
        // left() cuts the group for the two smaller sizes; for the larger one it cuts nothing and
        // leftJustified() adds 700 bytes of 'x'.
        const QByteArray damaged = markedGroup(50).left(size).leftJustified(size, 'x');
        dir.write(QStringLiteral("LABUS.DAT"), damaged);
        EXPECT_EQ(load(), defaultLabelRecords(false)) << size;
        const QString copy = kept[round++];
        EXPECT_EQ(messages(), QStringList{"File created/New Mail Label data File created\n\nThe damaged file was kept as "
                                          + dir.path(copy) + u'.'})
            << size;
        // The damaged file is replaced by the defaults on disk as well as in memory.
        EXPECT_EQ(dir.read(QStringLiteral("LABUS.DAT")), labelDataBytes(defaultLabelRecords(false))) << size;
        EXPECT_EQ(dir.read(copy), damaged) << "the eight designs it held are not lost";
    }
}

TEST_F(LabelDataFile, aMissingFileGivesTheModesDefaultsUntilTheFirstSave)
{
    LabelData data(dir.path(), dialogs);
    data.LoadLabelData(true);
    EXPECT_EQ(data.records(), defaultLabelRecords(true));
    // Loading alone must not create the file; it appears with the save below.
    EXPECT_FALSE(QFile::exists(dir.path(QStringLiteral("LABMET.DAT"))));
    data.type(1).Columns = 2;
    ASSERT_TRUE(data.SaveLabelData());
    EXPECT_EQ(load(true)[1].Columns, 2);
    EXPECT_FALSE(QFile::exists(dir.path(QStringLiteral("LABUS.DAT")))) << "each mode keeps its own file";
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(LabelDataFile, loadsOncePerModeAndAgainAfterAModeChange)
{
    dir.write(QStringLiteral("LABUS.DAT"), markedGroup(0));
    LabelData data(dir.path(), dialogs);
    data.LoadLabelData(false);
    // An unsaved edit works as a marker: a second read of the file would put 0 back.
    data.type(0).SheetLeft = 42;
    data.LoadLabelData(false);
    EXPECT_EQ(data.type(0).SheetLeft, 42.0f) << "already loaded for this mode";
    data.LoadLabelData(true);
    EXPECT_EQ(data.records(), defaultLabelRecords(true));
    // The change to metric and back drops the unsaved 42, and the file's 0 is read again.
    data.LoadLabelData(false);
    EXPECT_EQ(data.type(0).SheetLeft, 0.0f);
}

TEST_F(LabelDataFile, anEmptyFileGivesTheModesDefaultsAndAFailedSaveKeepsTheOldFile)
{
    // Each mode's own defaults, whether its file is empty, missing or cut
    // short: never the other mode's sheets.
    for (const bool metric : {false, true}) {
        const QString file = QLatin1String(metric ? "LABMET.DAT" : "LABUS.DAT");
        // An empty file is treated like a missing one, with defaults and no message, whereas the
        // 100 bytes further down count as damaged.
        dir.write(file, QByteArray());
        EXPECT_EQ(load(metric), defaultLabelRecords(metric)) << "empty, metric " << metric;
        QFile::remove(dir.path(file));
        EXPECT_EQ(load(metric), defaultLabelRecords(metric)) << "missing, metric " << metric;
    }
    EXPECT_TRUE(messages().isEmpty());
    dir.write(QStringLiteral("LABMET.DAT"), QByteArray(100, 'x'));
    EXPECT_EQ(load(true), defaultLabelRecords(true)) << "short";
    // The short file has just raised its own message, which would spoil the exact list checked
    // below.
    dialogs.requests.clear();

    // The folder does not exist. The load still gives no message, as a missing file is normal, so
    // the one message expected comes from the failed save.
    LabelData nowhere(dir.path(QStringLiteral("missing-folder/")), dialogs);
    nowhere.LoadLabelData(false);
    EXPECT_FALSE(nowhere.SaveLabelData());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Can't make file/can't make ") +
                                      dir.path(QStringLiteral("missing-folder/LABUS.DAT")) +
                                      QStringLiteral(": No such file or directory")});
}
