#pragma once
// The user's preferences kept in the configuration file, with the defaults a
// first run starts from.
#include "core/MailBarcode.h"

#include <QString>
#include <array>

namespace envelopia {

// The address book a new user starts with, in the data folder.
inline constexpr char kDefaultAddressBook[] = "DEFAULT.ADD";

// The yes/no preferences, each one key of the configuration file.
enum class ConfigFlag {
    WarnForTextOverflow,
    ShowHints,
    ConfirmEnvelopePrint,
    ShiftReturnAddressForLogo,
    ShowLogoInfo,
    Rotate180Degrees,
    MetricMode,
    CenterJustifyAddress,
    HumanReadableBarcode,
    UseDeliveryPointInBarcode,
    UseSmallBarcodesOnLabels,
};
constexpr int kConfigFlagCount = 11;

constexpr int kNoPaperSource = -10000;
// Any stored paper source below this means none.
constexpr int kPaperSourceNoneBelow = -9000;

struct AppConfig {
    QString openBookDir;
    QString cardFileName;
    QString defaultPrinter;
    int defaultPaperSource = kNoPaperSource;
    QString logoEditProgName;
    QString addressFileName;
    QString addressBackupDir;
    quint8 envelopeFeed = 0;  // 0: no feed method chosen yet
    quint8 shiftEnvelope = 0;
    quint8 sortKey = 1;
    quint8 whichEnvelope = 1; // slot 1 to 4
    std::array<bool, kConfigFlagCount> flags{};
    // Envelope captions by slot (0..3), USA then metric; empty means built-in.
    std::array<std::array<QString, 2>, 4> captions;
    BarcodeKind barcode = BarcodeKind::Postnet;
    ImbSettings imb;
    // The user was told once that books holding other scripts are saved in
    // a form older versions show wrongly.
    bool unicodeNoticeShown = false;
    // The user's own country as an ISO code ("DE"); empty: from the system's
    // locale and the mode (see SenderCountry).
    QString senderCountry;
    // How often an open copy of a contacts server's book is brought up to
    // date while its window is open, in minutes; 0: only on open and on
    // the Sync command.
    int serverSyncMinutes = 5;

    bool flag(ConfigFlag f) const { return flags[static_cast<int>(f)]; }
    void setFlag(ConfigFlag f, bool on) { flags[static_cast<int>(f)] = on; }

    // The first-run values; the data folder ends in the path separator.
    static AppConfig defaults(const QString &dataFolder);
};

// The picture editor started from the logo window when none was chosen: the
// desktop's own handler for the picture's type.
inline constexpr char kDefaultLogoEditor[] = "xdg-open";

} // namespace envelopia
