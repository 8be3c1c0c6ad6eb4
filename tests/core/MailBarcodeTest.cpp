/*
 * Checks the choice of barcode and the settings of the Intelligent Mail barcode, from the
 * configuration file to the fields of one printed piece. The first test writes values through
 * ConfigFile and reads them into fresh AppConfig objects, so nothing can pass by being left in
 * memory. The second passes settings, a serial number and a ZIP code to imbFieldsFor, then tries
 * the setup check and the parsing of barcode names.
 */
#include "core/ConfigFile.h"
#include "core/MailBarcode.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace envelopia {
namespace {

TEST(MailBarcode, PostnetStaysTheDefaultAndTheChoiceIsStored)
{
    test::TempFolder dir;
    const ConfigFile file(dir.path(QStringLiteral("envelopia.ini")));
    AppConfig config;
    // Nothing has been written yet, so this read must leave the defaults standing.
    file.read(config);
    EXPECT_EQ(config.barcode, BarcodeKind::Postnet);
    EXPECT_EQ(config.imb, ImbSettings{});
    EXPECT_TRUE(config.imb.mailerId.isEmpty());

    file.writeBarcodeKind(BarcodeKind::IntelligentMail);
    file.writeImbSettings(ImbSettings{QStringLiteral("01"), QStringLiteral("234"), QStringLiteral("567094"), 77});
    // Written after the settings, the serial 78 replaces their 77 and leaves the other three
    // fields alone.
    file.writeNextSerial(78);
    AppConfig again;
    file.read(again);
    EXPECT_EQ(again.barcode, BarcodeKind::IntelligentMail);
    EXPECT_EQ(again.imb, (ImbSettings{QStringLiteral("01"), QStringLiteral("234"), QStringLiteral("567094"), 78}));
    EXPECT_TRUE(dir.read(QStringLiteral("envelopia.ini")).contains("[BAR CODE]\r\nBar Code=Intelligent Mail"));

    // Damaged values keep what was there.
    dir.write(QStringLiteral("envelopia.ini"), "[BAR CODE]\nBar Code=Code 128\nNext Serial Number=many\n");
    AppConfig damaged;
    file.read(damaged);
    // The values kept are those of the fresh AppConfig, not the Intelligent Mail choice and serial
    // 78 stored earlier.
    EXPECT_EQ(damaged.barcode, BarcodeKind::Postnet);
    EXPECT_EQ(damaged.imb.nextSerial, 1u);
}

TEST(MailBarcode, ThePiecesFieldsComeFromTheSettingsTheSerialAndTheZip)
{
    const ImbSettings six{QStringLiteral("00"), QStringLiteral("700"), QStringLiteral("567094"), 1};
    const ImbFields f = imbFieldsFor(six, 42, QStringLiteral("62704-1234-12"));
    // A six-digit mailer ID leaves nine digits for the serial, so 42 is padded to 000000042. The
    // routing code is the ZIP without its hyphens, 5 + 4 + 2 = 11 digits.
    EXPECT_EQ(f.serialNumber, QStringLiteral("000000042"));
    EXPECT_EQ(f.routingCode, QStringLiteral("62704123412"));
    EXPECT_TRUE(f.problem().isEmpty());
    // A nine-digit mailer ID leaves six digits; past the largest the serial wraps round.
    const ImbSettings nine{QStringLiteral("00"), QStringLiteral("700"), QStringLiteral("901234567"), 1};
    // Six digits count up to 999999, so 1000005 becomes 1000005 - 1000000 = 5, padded to 000005.
    EXPECT_EQ(imbFieldsFor(nine, 1000005, QString()).serialNumber, QStringLiteral("000005"));

    EXPECT_TRUE(imbSetupProblem(ImbSettings{}).contains(QStringLiteral("mailer ID")));
    EXPECT_TRUE(imbSetupProblem(six).isEmpty());
    // In "07" the second digit, 7, is outside 0 to 4; the other fields are as in the accepted
    // settings, so only the identifier can be at fault.
    EXPECT_EQ(imbSetupProblem(ImbSettings{QStringLiteral("07"), QStringLiteral("700"), QStringLiteral("567094"), 1}),
              QStringLiteral("The barcode identifier must be two digits, the second 0 to 4."));
    // Case and surrounding spaces do not matter, and an unknown name gives an empty result, not a
    // default.
    EXPECT_EQ(parseBarcodeKind(QStringLiteral(" INTELLIGENT MAIL ")), BarcodeKind::IntelligentMail);
    EXPECT_EQ(parseBarcodeKind(QStringLiteral("imb")), BarcodeKind::IntelligentMail);
    EXPECT_EQ(parseBarcodeKind(QStringLiteral("postnet")), BarcodeKind::Postnet);
    EXPECT_FALSE(parseBarcodeKind(QStringLiteral("qr")));
}

} // namespace
} // namespace envelopia
