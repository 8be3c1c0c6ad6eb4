#pragma once
// The printer settings files ("PrnInit.dat", "PrnDrv1.dat" ...): three
// 33-byte names (device, driver, port), a byte of no meaning, the size of
// the settings block at offset 100 and the block itself from offset 104.
#include <QByteArray>
#include <QString>
#include <variant>

namespace envelopia {

struct PrinterSettingsFile {
    static constexpr qsizetype NameSize = 33;
    static constexpr qsizetype HeaderSize = 104;

    QString device;
    QString driver;
    QString port;
    QByteArray block;

    // Names longer than a field are cut to it (32 characters and the zero
    // fit; a 33-character name fills the field without one).
    QByteArray toBytes() const;
    // An error text for a file that is short, claims a negative size or
    // more bytes than it holds; the claimed size is never trusted.
    static std::variant<PrinterSettingsFile, QString> fromBytes(QByteArrayView bytes);
};

// A stored name matches an installed printer's name when they are equal or,
// for a stored name that fills its field, when the installed name begins
// with it.
bool storedNameMatches(const QString &stored, const QString &installed);

// The printer settings in force when the program started.
extern const QString kStartupPrinterSettings;
// The file of a slot's printer envelope settings ("PrnDrv1.dat" ...).
QString printerSettingsFile(int slot);

} // namespace envelopia
