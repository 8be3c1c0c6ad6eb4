/*
 * Tests how a printer choice and its settings are kept in a file and put back. A
 * PrinterSettingsBlock turns named values into bytes, a PrinterSettingsFile wraps those bytes
 * together with the device name, and TStorePrn writes and restores such files for the current
 * printer. The later tests use fake printers that start with Office Laser as the current one. A
 * restore that fails must leave the current printer as it was.
 */
#include "common/FileError.h"
#include "common/LittleEndian.h"
#include "printsetup/DefaultPrinter.h"
#include "printsetup/PrinterService.h"
#include "printsetup/PrinterSettingsFile.h"
#include "printsetup/StorePrn.h"
#include "support/FakePrinters.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace envelopia;
using envelopia::test::FakePrinters;
using envelopia::test::TempFolder;

namespace {

PrinterSettingsBlock envelopeSettings()
{
    PrinterSettingsBlock block;
    block.setValue(PrinterSettingsBlock::PageSize, QStringLiteral("Comm10E"));
    block.setValue(PrinterSettingsBlock::Orientation, QStringLiteral("2"));
    block.setValue(PrinterSettingsBlock::InputSlot, QStringLiteral("Envelope Feeder"));
    block.setValue(PrinterSettingsBlock::OptionPrefix + "MediaType", QStringLiteral("Envelope"));
    return block;
}

} // namespace

TEST(PrinterSettingsBlock, roundTripsAndKeepsUnknownEntries)
{
    PrinterSettingsBlock block = envelopeSettings();
    // An unknown key and a letter outside ASCII must both survive, so settings this code does not
    // know are not lost on saving.
    block.setValue("FutureSetting", QStringLiteral("kept \u00E9"));
    const auto back = PrinterSettingsBlock::fromBytes(block.toBytes());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, block);
    EXPECT_EQ(back->value(PrinterSettingsBlock::PageSize), QStringLiteral("Comm10E"));
    EXPECT_EQ(back->value("Missing"), QString());

    QByteArray bytes = block.toBytes();
    // In turn: nothing, the four opening letters alone, wrong letters, a real block without its
    // last byte, and a 9 right after the letters. The length 8 is given because the literals
    // contain zero bytes, at which a plain C string would end.
    for (const QByteArray &bad : {QByteArray(), QByteArray("EPSB"), QByteArray("XXXX\x01\x00\x00\x00", 8),
                                  bytes.left(bytes.size() - 1), QByteArray("EPSB\x09\x00\x00\x00", 8)})
        EXPECT_FALSE(PrinterSettingsBlock::fromBytes(bad)) << bad.toHex().toStdString();
}

TEST(PrinterSettingsFile, layoutOfNamesSizeAndBlock)
{
    const QString name32(32, u'N');
    PrinterSettingsFile file{name32, QStringLiteral("CUPS"), QStringLiteral("usb://x"), QByteArray(1000, 'b')};
    const QByteArray bytes = file.toBytes();
    // The three texts start at 0, 33 and 66, the size sits at 100 and the block follows at 104, so
    // 104 + 1000 = 1104 bytes.
    ASSERT_EQ(bytes.size(), 1104);
    EXPECT_EQ(bytes.at(32), '\0') << "a 32-character name ends in its zero";
    EXPECT_EQ(bytes.mid(33, 5), QByteArray("CUPS\0", 5)) << "the driver starts at 33 unchanged";
    EXPECT_EQ(bytes.mid(66, 7), QByteArray("usb://x"));
    EXPECT_EQ(readInt32(bytes, 100), 1000);
    const auto back = PrinterSettingsFile::fromBytes(bytes);
    ASSERT_TRUE(std::holds_alternative<PrinterSettingsFile>(back));
    EXPECT_EQ(std::get<PrinterSettingsFile>(back).device, name32);
    EXPECT_EQ(std::get<PrinterSettingsFile>(back).block.size(), 1000);
}

TEST(PrinterSettingsFile, longNamesAreCutAndMatchedBackByPrefix)
{
    const QString longName = QStringLiteral("Brother HL-L2350DW series Printer on the second floor");
    PrinterSettingsFile file{longName, {}, {}, {}};
    const auto back = std::get<PrinterSettingsFile>(PrinterSettingsFile::fromBytes(file.toBytes()));
    // A longer name uses all 33 bytes of its field, leaving no room for a closing zero, so reading
    // has to stop at the field's end.
    EXPECT_EQ(back.device, longName.left(33));
    // A name that fills its field may have been cut, so it matches by prefix; Office is shorter
    // than that and must not match Office Laser.
    EXPECT_TRUE(storedNameMatches(back.device, longName));
    EXPECT_FALSE(storedNameMatches(QStringLiteral("Office"), QStringLiteral("Office Laser"))) << "short names match whole";
    EXPECT_TRUE(storedNameMatches(QStringLiteral("Office Laser"), QStringLiteral("Office Laser")));
}

TEST(PrinterSettingsFile, damagedFilesAreRefusedWithoutTrustingTheSize)
{
    // A full header with empty names and a size of 0, which the cases below spoil in different
    // ways.
    QByteArray header(104, '\0');
    struct Case { QByteArray bytes; const char *why; };
    QByteArray negative = header;
    writeInt32(negative, 100, -5);
    QByteArray huge = header;
    // Claims 2147483647 bytes where none follow, so the size has to be compared with the bytes at
    // hand before it is used.
    writeInt32(huge, 100, 0x7FFFFFFF);
    QByteArray shortBlock = header + QByteArray(10, 'x');
    writeInt32(shortBlock, 100, 20);
    for (const Case &c : {Case{header.left(50), "shorter"}, Case{negative, "negative"}, Case{huge, "claims"},
                          Case{shortBlock, "claims"}}) {
        const auto read = PrinterSettingsFile::fromBytes(c.bytes);
        // On failure the variant holds the reason as text; looking for a word in it shows that the
        // case was refused for the right cause.
        ASSERT_TRUE(std::holds_alternative<QString>(read)) << c.why;
        EXPECT_TRUE(std::get<QString>(read).contains(QLatin1String(c.why))) << qPrintable(std::get<QString>(read));
    }
}

TEST(StorePrn, storeThenRestorePutsThePrinterAndItsSettingsBack)
{
    TempFolder dir;
    FakePrinters printers;
    printers.current = QStringLiteral("Envelope Inkjet");
    printers.settings[printers.current] = envelopeSettings();
    TStorePrn store(printers);
    const QString path = dir.path(QStringLiteral("PrnDrv1.dat"));
    store.store(path);
    EXPECT_TRUE(std::holds_alternative<PrinterSettingsFile>(PrinterSettingsFile::fromBytes(dir.read(QStringLiteral("PrnDrv1.dat")))));

    printers.current = QStringLiteral("Office Laser");
    // Emptied, and another printer made current, so the checks at the end pass only if restore()
    // put both back.
    printers.settings[QStringLiteral("Envelope Inkjet")] = {};
    EXPECT_EQ(store.restore(path), TStorePrn::Restored::Done);
    EXPECT_EQ(printers.current, QStringLiteral("Envelope Inkjet"));
    EXPECT_EQ(printers.settings[printers.current], envelopeSettings());
}

TEST(StorePrn, restoreLeavesTheCurrentPrinterUsableOnBadFiles)
{
    TempFolder dir;
    FakePrinters printers;
    TStorePrn store(printers);
    EXPECT_EQ(store.restore(dir.path(QStringLiteral("missing.dat"))), TStorePrn::Restored::NoFile);

    QByteArray truncated(60, 'x');
    QString problem;
    EXPECT_EQ(store.restore(dir.write(QStringLiteral("bad.dat"), truncated), &problem), TStorePrn::Restored::Damaged);
    EXPECT_TRUE(problem.contains(QStringLiteral("bad.dat")));

    // The file itself is well formed, but its printer is not installed; this is told apart from
    // Damaged, and the current printer stays.
    PrinterSettingsFile gone{QStringLiteral("Printer Sold Last Year"), {}, {}, envelopeSettings().toBytes()};
    EXPECT_EQ(store.restore(dir.write(QStringLiteral("gone.dat"), gone.toBytes()), &problem), TStorePrn::Restored::PrinterGone);
    EXPECT_EQ(printers.current, QStringLiteral("Office Laser"));

    // Here the printer is installed but its settings cannot be read, which counts as damage.
    PrinterSettingsFile noBlock{QStringLiteral("Office Laser"), {}, {}, QByteArray("garbage")};
    EXPECT_EQ(store.restore(dir.write(QStringLiteral("noblock.dat"), noBlock.toBytes())), TStorePrn::Restored::Damaged);
    EXPECT_EQ(printers.current, QStringLiteral("Office Laser"));

    // Unlike restoring, storing reports failure by an exception, not by a result value.
    EXPECT_THROW(store.store(dir.path(QStringLiteral("no/folder/PrnInit.dat"))), FileError);
}

TEST(DefaultPrinter, appliedWhenInstalledAndTheOldOneComesBack)
{
    FakePrinters printers;
    DefaultPrinter defaults(printers);
    // apply() notes the printer it replaces, which is what returnToRemembered() goes back to.
    defaults.apply(QStringLiteral("Envelope Inkjet"));
    EXPECT_EQ(printers.current, QStringLiteral("Envelope Inkjet"));
    EXPECT_EQ(defaults.remembered(), QStringLiteral("Office Laser"));
    defaults.returnToRemembered();
    EXPECT_EQ(printers.current, QStringLiteral("Office Laser"));

    defaults.apply(QStringLiteral("Sold Printer"));
    EXPECT_EQ(printers.current, QStringLiteral("Office Laser")) << "a printer that is gone changes nothing";
    defaults.apply(QString());
    EXPECT_EQ(printers.current, QStringLiteral("Office Laser")) << "empty: the current printer is used";

    defaults.apply(QStringLiteral("Envelope Inkjet"));
    // Removed after it was remembered, so the way back leads to a printer that no longer exists.
    printers.installed.removeAll(QStringLiteral("Office Laser"));
    defaults.returnToRemembered();
    EXPECT_EQ(printers.current, QStringLiteral("Envelope Inkjet")) << "a remembered printer that is gone is left";
}

TEST(PaperSourceChoice, indexesAndTheirErrors)
{
    FakePrinters printers;
    printers.sources = {{"tray-1", "Main"}, {"envelope", "Envelope"}, {"envelope", "Envelope again"}};
    PaperSourceChoice choice(printers);
    EXPECT_EQ(choice.names(), (QStringList{"Main", "Envelope", "Envelope again"}));
    EXPECT_EQ(choice.index(), 0) << "nothing chosen yet";
    // Entries 1 and 2 share the number envelope; that number is what gets chosen, not the
    // position, so index() finds entry 1 first.
    choice.setIndex(2);
    EXPECT_EQ(printers.chosenSource, QStringLiteral("envelope"));
    EXPECT_EQ(choice.index(), 1) << "a number listed twice gives its first place";
    try {
        // Three sources allow 0 to 2, so 3 is the first index refused.
        choice.setIndex(3);
        FAIL();
    } catch (const PaperSourceError &e) {
        EXPECT_STREQ(e.what(), "Index out of range setting bin.");
    }
    printers.sources.clear();
    // With an empty list the range does not count; otherwise 5 would be refused like 3 above.
    EXPECT_NO_THROW(choice.setIndex(5)) << "a printer without paper sources takes none";
}
