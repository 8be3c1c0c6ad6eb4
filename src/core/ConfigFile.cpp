/*
 * Maps the preferences to sections and keys of a profile file and back. read overlays an AppConfig
 * that already holds defaults, while each writer stores just its own values through writeProfile.
 * The writers do not touch any AppConfig, so a caller changing a preference must also update the
 * settings in memory, as TLogoInfoForm::done does. Window placements use the same file but are
 * read separately, window by window.
 */
#include "core/ConfigFile.h"

#include <algorithm>

namespace envelopia {
namespace {

// Where one yes/no preference is stored; read and writeFlag both look it up, so the two cannot
// disagree on a key.
struct FlagKey {
    ConfigFlag flag;
    const char *section;
    const char *key;
};

// Each ConfigFlag needs exactly one row, in any order. The strings are the file format: after
// renaming one, the value users have stored is no longer found and the default returns.
constexpr FlagKey kFlagKeys[] = {
    {ConfigFlag::WarnForTextOverflow, "PREFERENCES", "Warn for Text Overflow"},
    {ConfigFlag::ShowHints, "PREFERENCES", "Show Hints"},
    {ConfigFlag::HumanReadableBarcode, "OPTIONS", "Human Readable BarCode"},
    {ConfigFlag::UseDeliveryPointInBarcode, "OPTIONS", "Use Delivery Point In Barcode"},
    {ConfigFlag::UseSmallBarcodesOnLabels, "OPTIONS", "Use Small Barcodes On Labels"},
    {ConfigFlag::ConfirmEnvelopePrint, "PREFERENCES", "Confirm Envelope Print"},
    {ConfigFlag::ShiftReturnAddressForLogo, "PREFERENCES", "Shift Return Address for Logo"},
    {ConfigFlag::ShowLogoInfo, "PREFERENCES", "Show Logo Info"},
    {ConfigFlag::Rotate180Degrees, "PREFERENCES", "Rotate 180 Degrees"},
    {ConfigFlag::MetricMode, "PREFERENCES", "Metric Mode"},
    {ConfigFlag::CenterJustifyAddress, "PREFERENCES", "Center Justify Address"},
};

// The search must succeed. A flag without a row would run into Q_UNREACHABLE, which is undefined
// behaviour, so a new flag needs its row together with a larger kConfigFlagCount.
const FlagKey &flagKey(ConfigFlag flag)
{
    for (const FlagKey &k : kFlagKeys) {
        if (k.flag == flag)
            return k;
    }
    Q_UNREACHABLE();
}

const QString kPreferences = QStringLiteral("PREFERENCES");
const QString kAddressFile = QStringLiteral("ADDRESS FILE");
const QString kPrinter = QStringLiteral("PRINTER");
const QString kCaptions = QStringLiteral("ENVELOPE CAPTIONS");

const QString kBarcode = QStringLiteral("BAR CODE");

} // namespace

// Slots count from 1 and the table from 0: slot 2 with metric on takes kKeys[1][1], "C5 Caption".
// The USA and metric captions have separate keys, so switching the mode loses neither.
QString captionKey(int slot, bool metric)
{
    static const char *const kKeys[4][2] = {
        {"Business Caption", "DL Caption"},
        {"Personal Caption", "C5 Caption"},
        {"Catalog Caption", "C6 Caption"},
        {"Invitation Caption", "C7 Caption"},
    };
    Q_ASSERT(slot >= 1 && slot <= 4);
    return QString::fromLatin1(kKeys[slot - 1][metric ? 1 : 0]);
}

// Each field passes its present value as the fallback, so the caller must fill c with defaults
// first.
void ConfigFile::read(AppConfig &c) const
{
    // Loaded once, so all the values come from the same state of the file.
    const ProfileData p = ProfileData::load(m_path);
    auto text = [&](const QString &section, const char *key, const QString &current) {
        return readProfileText(p, section, QString::fromLatin1(key), current);
    };
    auto byte = [&](const QString &section, const char *key, quint8 current) {
        return readProfileByte(p, section, QString::fromLatin1(key), current);
    };
    auto flag = [&](ConfigFlag f) {
        const FlagKey &k = flagKey(f);
        c.setFlag(f, readProfileBool(p, QString::fromLatin1(k.section), QString::fromLatin1(k.key),
                                     c.flag(f)));
    };

    c.envelopeFeed = byte(QStringLiteral("ENVELOPE FEED"), "EnvelopeFeed", c.envelopeFeed);
    c.openBookDir = text(kPreferences, "Open Book Dir", c.openBookDir);
    c.defaultPrinter = text(kPrinter, "Default Printer", c.defaultPrinter);
    c.defaultPaperSource =
        readProfileInt(p, kPrinter, QStringLiteral("Default Paper Source"), c.defaultPaperSource);
    c.whichEnvelope = byte(QStringLiteral("WHICH ENVELOPE"), "WHICH ENVELOPE", c.whichEnvelope);
    c.addressFileName = text(kAddressFile, "Address File Name", c.addressFileName);
    c.addressBackupDir = text(kAddressFile, "Address Backup Dir", c.addressBackupDir);
    c.cardFileName = text(QStringLiteral("CARD FILE"), "Card File Name", c.cardFileName);
    c.logoEditProgName = text(QStringLiteral("LOGO FILE"), "Logo Edit Prog Name", c.logoEditProgName);
    c.sortKey = byte(kAddressFile, "Sort Key", c.sortKey);
    // Walking the table rather than a second list means that a flag added there is read without a
    // change here.
    for (const FlagKey &k : kFlagKeys)
        flag(k.flag);
    c.shiftEnvelope = byte(kPreferences, "Shift Envelope", c.shiftEnvelope);
    c.unicodeNoticeShown = readProfileBool(p, kPreferences, QStringLiteral("Unicode Notice Shown"), c.unicodeNoticeShown);
    // Tidied because the file may be edited by hand: " de " becomes "DE".
    c.senderCountry = text(kPreferences, "Country", c.senderCountry).trimmed().toUpper();
    // Held between 0, which turns the timed sync off, and one day: 2000 becomes 1440 and -5
    // becomes 0.
    c.serverSyncMinutes = std::clamp(
        readProfileInt(p, kPreferences, QStringLiteral("Server Sync Minutes"), c.serverSyncMinutes), 0, 24 * 60);
    for (int slot = 1; slot <= 4; ++slot) {
        for (bool metric : {false, true}) {
            // The reference is both fallback and target. Slot 3 metric reads "C6 Caption" into
            // captions[2][1].
            QString &caption = c.captions[slot - 1][metric];
            caption = readProfileText(p, kCaptions, captionKey(slot, metric), caption);
        }
    }
    // An unknown bar code name keeps POSTNET; a serial number that is no
    // number keeps the default.
    c.barcode = parseBarcodeKind(text(kBarcode, "Bar Code", barcodeKindName(c.barcode))).value_or(c.barcode);
    c.imb.barcodeId = text(kBarcode, "Barcode ID", c.imb.barcodeId);
    c.imb.serviceType = text(kBarcode, "Service Type", c.imb.serviceType);
    c.imb.mailerId = text(kBarcode, "Mailer ID", c.imb.mailerId);
    // A failed conversion returns 0, so the result is used only when ok is set; otherwise text
    // such as "12a" would restart the numbering at 0.
    bool ok = false;
    const quint64 serial = text(kBarcode, "Next Serial Number", QString()).toULongLong(&ok);
    if (ok)
        c.imb.nextSerial = serial;
}

void ConfigFile::writeBarcodeKind(BarcodeKind kind) const
{
    write(kBarcode, QStringLiteral("Bar Code"), barcodeKindName(kind));
}

// The four keys go out in one call. They include the serial number that writeNextSerial advances,
// so imb must carry the current one; a stale copy would set the count back.
void ConfigFile::writeImbSettings(const ImbSettings &imb) const
{
    writeProfile(m_path, {{kBarcode, QStringLiteral("Barcode ID"), imb.barcodeId},
                          {kBarcode, QStringLiteral("Service Type"), imb.serviceType},
                          {kBarcode, QStringLiteral("Mailer ID"), imb.mailerId},
                          {kBarcode, QStringLiteral("Next Serial Number"), QString::number(imb.nextSerial)}});
}

// Works one way: no writer here clears the notice again.
void ConfigFile::writeUnicodeNoticeShown() const
{
    write(kPreferences, QStringLiteral("Unicode Notice Shown"), QStringLiteral("1"));
}

// Stored as given; read does the trimming and upper-casing.
void ConfigFile::writeSenderCountry(const QString &code) const
{
    write(kPreferences, QStringLiteral("Country"), code);
}

// Writes the counter alone, so the other barcode settings in the file stay as they are.
void ConfigFile::writeNextSerial(quint64 serial) const
{
    write(kBarcode, QStringLiteral("Next Serial Number"), QString::number(serial));
}

// The way out for every writer that stores a single key.
void ConfigFile::write(const QString &section, const QString &key, const QString &value) const
{
    writeProfile(m_path, {{section, key, value}});
}

void ConfigFile::writeFlag(ConfigFlag flag, bool on) const
{
    const FlagKey &k = flagKey(flag);
    write(QString::fromLatin1(k.section), QString::fromLatin1(k.key), profileBool(on));
}

// The limit itself is kept: 252 is stored as 252, 253 as 0. read takes the number back into a
// quint8.
void ConfigFile::writeShiftEnvelope(int shift) const
{
    write(kPreferences, QStringLiteral("Shift Envelope"), QString::number(shift > 252 ? 0 : shift));
}

void ConfigFile::writeEnvelopeFeed(int feed) const
{
    write(QStringLiteral("ENVELOPE FEED"), QStringLiteral("EnvelopeFeed"), QString::number(feed));
}

// Written together because a paper source number has meaning only for its own printer.
// kNoPaperSource is stored as the plain number -10000.
void ConfigFile::writeDefaultPrinter(const QString &printer, int paperSource) const
{
    writeProfile(m_path, {{kPrinter, QStringLiteral("Default Printer"), printer},
                          {kPrinter, QStringLiteral("Default Paper Source"), QString::number(paperSource)}});
}

void ConfigFile::writeOpenBookDir(const QString &folder) const
{
    write(kPreferences, QStringLiteral("Open Book Dir"), folder);
}

void ConfigFile::writeCardFileName(const QString &file) const
{
    write(QStringLiteral("CARD FILE"), QStringLiteral("Card File Name"), file);
}

void ConfigFile::writeLogoEditProgName(const QString &program) const
{
    write(QStringLiteral("LOGO FILE"), QStringLiteral("Logo Edit Prog Name"), program);
}

void ConfigFile::writeAddressFileName(const QString &file) const
{
    write(kAddressFile, QStringLiteral("Address File Name"), file);
}

void ConfigFile::writeAddressBackupDir(const QString &folder) const
{
    write(kAddressFile, QStringLiteral("Address Backup Dir"), folder);
}

void ConfigFile::writeSortKey(int key) const
{
    write(kAddressFile, QStringLiteral("Sort Key"), QString::number(key));
}

// The slot is stored counting from 1, as AppConfig::whichEnvelope holds it, not as an index into
// captions.
void ConfigFile::writeWhichEnvelope(int slot) const
{
    write(QStringLiteral("WHICH ENVELOPE"), QStringLiteral("WHICH ENVELOPE"), QString::number(slot));
}

// Changes one mode's caption only; the slot's other caption has its own key.
void ConfigFile::writeCaption(int slot, bool metric, const QString &caption) const
{
    write(kCaptions, captionKey(slot, metric), caption);
}

// Goes to the file on each call instead of using values kept by read. windowName must be the one
// given to writePlacement, or the stored placement is not found.
WindowPlacement ConfigFile::readPlacement(const QString &windowName, QSize currentSize) const
{
    return readWindowPlacement(m_path, windowName, currentSize);
}

void ConfigFile::writePlacement(const QString &windowName, const WindowPlacement &placement) const
{
    writeWindowPlacement(m_path, windowName, placement);
}

} // namespace envelopia
