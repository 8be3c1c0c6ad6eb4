/*
 * Tests the INI-style settings file from bytes to typed values and back. ProfileData parses or
 * loads the text, the readProfile functions look up a section and key and fall back to the
 * caller's value, and writeProfile changes single keys in a file on disk. The disk tests work in a
 * TempFolder and compare whole files byte by byte, because text the program does not understand
 * must outlive a write. A failed read gives fallbacks, while a failed write throws FileError.
 */
#include "common/FileError.h"
#include "platform/ProfileFile.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace envelopia;
using envelopia::test::TempFolder;

namespace {
// Upper case on purpose: the parsed texts spell it "Preferences", so lookups through it also test
// that case is ignored.
const QString kS = QStringLiteral("PREFERENCES");
}

TEST(ProfileFile, readsValuesByTheirRules)
{
    const ProfileData p = ProfileData::parse(
        "[Preferences]\r\n"
        "Shift Envelope=300\r\n"
        "EnvelopeFeed=0x0B\r\n"
        "Metric Mode=yes\r\n"
        "Short=0x\r\n"
        "Neg = -10000 \r\n"
        "Hex=0XfF\r\n"
        "Empty=\r\n"
        "Big=99999999999\r\n"
        "Open Book Dir=/home/u/Books\r\n");
    struct Case { const char *key; int fallback; int expected; };
    // The fallback 7 is no value in the text, so a 7 shows that the entry was refused: no number
    // (yes), a prefix without digits (0x), nothing at all, or too large for an int. 0x0B is read
    // as hexadecimal 11, and blanks around the key and value of Neg are dropped.
    const Case ints[] = {
        {"shift envelope", 7, 300}, {"ENVELOPEFEED", 7, 11}, {"Metric Mode", 7, 7},
        {"Short", 7, 7}, {"Neg", 7, -10000}, {"Hex", 7, 255}, {"Empty", 7, 7},
        {"Big", 7, 7}, {"Missing", 7, 7},
    };
    for (const Case &c : ints)
        EXPECT_EQ(readProfileInt(p, kS, QString::fromLatin1(c.key), c.fallback), c.expected) << c.key;

    // A byte keeps the low eight bits: 300 - 256 = 44.
    EXPECT_EQ(readProfileByte(p, kS, QStringLiteral("Shift Envelope"), 0), 44);
    // -10000 is -40 * 256 + 240, so the byte is 240.
    EXPECT_EQ(readProfileByte(p, kS, QStringLiteral("Neg"), 0), quint8(-10000 & 0xFF));
    // "yes" is not a number and so no truth value either; asking with both fallbacks shows that
    // the fallback comes back. A number other than zero, such as 0xFF, is true.
    EXPECT_FALSE(readProfileBool(p, kS, QStringLiteral("Metric Mode"), false));
    EXPECT_TRUE(readProfileBool(p, kS, QStringLiteral("Metric Mode"), true));
    EXPECT_TRUE(readProfileBool(p, kS, QStringLiteral("Hex"), false));
    EXPECT_EQ(readProfileText(p, QStringLiteral("preferences"), QStringLiteral("open book dir"), {}),
              QStringLiteral("/home/u/Books"));
    EXPECT_EQ(readProfileText(p, QStringLiteral("Other"), QStringLiteral("Open Book Dir"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(ProfileFile, textIsCutAt1023Characters)
{
    const QByteArray longValue(1500, 'x');
    const ProfileData p = ProfileData::parse("[A]\nK=" + longValue + "\n");
    EXPECT_EQ(readProfileText(p, QStringLiteral("A"), QStringLiteral("K"), {}).size(), 1023);
}

TEST(ProfileFile, keysOfOtherSectionsAreNotSeen)
{
    const ProfileData p = ProfileData::parse("[A]\nK=1\n[B]\nOther=2\n");
    // Both keys exist, but each in the other section, so both lookups must end at the fallback 5.
    EXPECT_EQ(readProfileInt(p, QStringLiteral("B"), QStringLiteral("K"), 5), 5);
    EXPECT_EQ(readProfileInt(p, QStringLiteral("A"), QStringLiteral("Other"), 5), 5);
}

TEST(ProfileFile, writingAKeyKeepsEveryOtherLine)
{
    TempFolder dir;
    // Holds a comment, a line without an equals sign, an empty line and an unknown section, all of
    // which must come back unchanged.
    const QByteArray original =
        "; my notes\r\n[Printer]\r\nDefault Printer=Old\r\ngarbage line\r\n\r\n[Unknown]\r\nX=1\r\n";
    const QString path = dir.write(QStringLiteral("envelopia.ini"), original);

    // One call covers three cases. A known key is replaced in its line, and the file's own
    // spelling of section and key stays. A new key goes after the last filled line of its section,
    // before the empty line that parts it from the next. A new section is added at the end after
    // an empty line.
    writeProfile(path, {{QStringLiteral("PRINTER"), QStringLiteral("Default Printer"), QStringLiteral("Laser")},
                        {QStringLiteral("printer"), QStringLiteral("Default Paper Source"), QStringLiteral("3")},
                        {QStringLiteral("New"), QStringLiteral("K"), QStringLiteral("v")}});

    EXPECT_EQ(dir.read(QStringLiteral("envelopia.ini")),
              QByteArray("; my notes\r\n[Printer]\r\nDefault Printer=Laser\r\ngarbage line\r\n"
                         "Default Paper Source=3\r\n\r\n[Unknown]\r\nX=1\r\n\r\n[New]\r\nK=v\r\n"));
}

TEST(ProfileFile, aWriteThatChangesNothingLeavesTheFileAsItIs)
{
    TempFolder dir;
    const QString path = dir.write(QStringLiteral("envelopia.ini"), "[Printer]\r\nDefault Printer=Laser\r\n");
    // A changed file is put in place as a new one, which shows as a new inode number; the same
    // number means that the file was not replaced.
    const auto inode = [&] {
        struct stat info {};
        ::stat(QFile::encodeName(path).constData(), &info);
        return info.st_ino;
    };
    const auto before = inode();
    // The value already there, even spelt in another case: the same bytes.
    writeProfile(path, {{QStringLiteral("printer"), QStringLiteral("Default Printer"), QStringLiteral("Laser")}});
    EXPECT_EQ(inode(), before) << "rewritten although nothing changed";
    writeProfile(path, {{QStringLiteral("Printer"), QStringLiteral("Default Printer"), QStringLiteral("Inkjet")}});
    EXPECT_NE(inode(), before);
    EXPECT_EQ(dir.read(QStringLiteral("envelopia.ini")), QByteArray("[Printer]\r\nDefault Printer=Inkjet\r\n"));
}

TEST(ProfileFile, firstWriteCreatesTheFile)
{
    TempFolder dir;
    const QString path = dir.path(QStringLiteral("new.ini"));
    // With no file to follow, the section is written as the caller spells it, lines end in CR LF,
    // and false is stored as 0.
    writeProfile(path, {{kS, QStringLiteral("Show Hints"), profileBool(false)}});
    EXPECT_EQ(dir.read(QStringLiteral("new.ini")), QByteArray("[PREFERENCES]\r\nShow Hints=0\r\n"));
    const ProfileData p = ProfileData::load(path);
    EXPECT_FALSE(readProfileBool(p, kS, QStringLiteral("Show Hints"), true));
}

TEST(ProfileFile, aBinaryFileIsReadAsDefaultsAndKeptWhenWritten)
{
    TempFolder dir;
    QByteArray binary;
    // 37 and 256 share no factor, so the first 256 steps already give every byte value once, among
    // them zero, CR, LF and bytes that are not valid UTF-8.
    for (int i = 0; i < 600; ++i)
        binary.append(char((i * 37) % 256));
    binary.replace('[', 'x'); // no accidental section lines
    // Ends the last line, so that the section added later starts on a line of its own.
    binary.append('\n');
    const QString path = dir.write(QStringLiteral("bin.ini"), binary);

    const ProfileData p = ProfileData::load(path);
    EXPECT_EQ(readProfileInt(p, kS, QStringLiteral("Shift Envelope"), 9), 9);

    writeProfile(path, {{kS, QStringLiteral("Shift Envelope"), QStringLiteral("2")}});
    const QByteArray after = dir.read(QStringLiteral("bin.ini"));
    // Only the start is compared, because the new section and key follow the old bytes.
    EXPECT_TRUE(after.startsWith(binary)) << "the old bytes are kept";
    EXPECT_EQ(readProfileInt(ProfileData::load(path), kS, QStringLiteral("Shift Envelope"), 9), 2);
}

TEST(ProfileFile, textInTheOldEightBitSetReadsAndUtf8IsWritten)
{
    TempFolder dir;
    // A lone E9 byte before a line end is not valid UTF-8, so the value can only be read as é
    // through the eight-bit set.
    const QString path = dir.write(QStringLiteral("a.ini"), "[A]\nOld=Caf\xE9\n");
    EXPECT_EQ(readProfileText(ProfileData::load(path), QStringLiteral("A"), QStringLiteral("Old"), {}),
              QStringLiteral("Caf\u00E9"));
    // Cyrillic letters do not fit beside é in that eight-bit set, so after this write both values
    // must still be readable from one file.
    writeProfile(path, {{QStringLiteral("A"), QStringLiteral("New"), QStringLiteral("/home/\u0418\u0432\u0430\u043D")}});
    const ProfileData p = ProfileData::load(path);
    EXPECT_EQ(readProfileText(p, QStringLiteral("A"), QStringLiteral("New"), {}),
              QStringLiteral("/home/\u0418\u0432\u0430\u043D"));
    EXPECT_EQ(readProfileText(p, QStringLiteral("A"), QStringLiteral("Old"), {}), QStringLiteral("Caf\u00E9"));
}

TEST(ProfileFile, aRefusedWriteNamesTheFile)
{
    TempFolder dir;
    // A plain file where the folder should be: no one can create the file.
    dir.write(QStringLiteral("notafolder"), "x");
    const QString path = dir.path(QStringLiteral("notafolder/envelopia.ini"));
    try {
        writeProfile(path, {{QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("2")}});
        FAIL() << "the write should have been refused";
    } catch (const FileError &error) {
        EXPECT_TRUE(error.message().contains(path)) << qPrintable(error.message());
    }
    EXPECT_EQ(dir.read(QStringLiteral("notafolder")), QByteArray("x"));
}

TEST(ProfileFile, somethingUnreadableInItsPlaceIsNeverReplaced)
{
    TempFolder dir;
    // A folder stands where the file should be. Loading it acts like a file without entries, but
    // writing must throw and leave the folder and what it holds.
    QDir().mkpath(dir.path(QStringLiteral("envelopia.ini")));
    dir.write(QStringLiteral("envelopia.ini/keep"), "k");
    const QString path = dir.path(QStringLiteral("envelopia.ini"));
    EXPECT_EQ(readProfileInt(ProfileData::load(path), QStringLiteral("A"), QStringLiteral("K"), 4), 4);
    EXPECT_THROW(writeProfile(path, {{QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("2")}}), FileError);
    EXPECT_EQ(dir.read(QStringLiteral("envelopia.ini/keep")), QByteArray("k"));
}

TEST(ProfileFile, lineEndsOfAnyKindAndByteOrderMarksAreReadAndTheFileKeepsItsOwn)
{
    // arg() replaces every %1, so one template gives the same three lines with each kind of line
    // end.
    const QString text = QStringLiteral("[Preferences]%1Shift Envelope=300%1Open Book Dir=/home/z\u00f6e%1");
    struct Case { QByteArray bytes; QByteArray eol; const char *what; };
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringEncoder::Flag::WriteBom);
    const Case cases[] = {
        {text.arg(QStringLiteral("\r")).toUtf8(), "\r", "CR alone"},
        {text.arg(QStringLiteral("\n")).toUtf8(), "\n", "LF"},
        {"\xEF\xBB\xBF" + text.arg(QStringLiteral("\r\n")).toUtf8(), "\r\n", "UTF-8 with its mark"},
        {QByteArray(utf16(text.arg(QStringLiteral("\r\n")))), "\r\n", "UTF-16 with its mark"},
    };
    for (const Case &c : cases) {
        ProfileData p = ProfileData::parse(c.bytes);
        EXPECT_EQ(readProfileInt(p, kS, QStringLiteral("Shift Envelope"), 0), 300) << c.what;
        EXPECT_EQ(readProfileText(p, kS, QStringLiteral("Open Book Dir"), {}), QStringLiteral("/home/z\u00f6e")) << c.what;
        p.setValue(kS, QStringLiteral("Metric Mode"), QStringLiteral("1"));
        const QByteArray written = p.serialize();
        // The search is for single-byte text, so the UTF-16 input too must be written in an
        // eight-bit form, with its CR LF kept.
        EXPECT_TRUE(written.contains("Shift Envelope=300" + c.eol + "Open Book Dir")) << c.what;
        EXPECT_EQ(readProfileInt(ProfileData::parse(written), kS, QStringLiteral("Metric Mode"), 0), 1) << c.what;
    }
    // The mark is written back directly before the first section and is not taken as part of its
    // name.
    EXPECT_TRUE(ProfileData::parse(cases[2].bytes).serialize().startsWith("\xEF\xBB\xBF[Preferences]"));
}
