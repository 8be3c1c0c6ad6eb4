#pragma once
// The settings block of a printer: our own stand-in for a driver's
// device-mode block. It is self-describing (named entries) and versioned,
// so a block written by one version of the program is read by the next,
// and entries it does not know are carried along unchanged.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace envelopia {

class PrinterSettingsBlock {
public:
    static constexpr quint16 Version = 1;

    // Known entries.
    static inline const QByteArray PageSize = "PageSize";         // page size id ("Comm10E", "Letter")
    static inline const QByteArray PageWidthMM = "PageWidthMM";   // decimal text
    static inline const QByteArray PageHeightMM = "PageHeightMM";
    static inline const QByteArray InputSlot = "InputSlot";       // paper source name
    static inline const QByteArray Orientation = "Orientation";   // "1" portrait, "2" landscape
    static inline const QByteArray Resolution = "Resolution";     // dots per inch
    static inline const QByteArray Duplex = "Duplex";
    static inline const QByteArray ColorMode = "ColorMode";
    // The printer's own option values are kept under this prefix.
    static inline const QByteArray OptionPrefix = "opt:";

    QString value(const QByteArray &key) const;
    void setValue(const QByteArray &key, const QString &value);
    const QList<std::pair<QByteArray, QString>> &entries() const { return m_entries; }

    QByteArray toBytes() const;
    // Nothing for bytes that are not a block of this kind or are damaged.
    static std::optional<PrinterSettingsBlock> fromBytes(QByteArrayView bytes);

    bool operator==(const PrinterSettingsBlock &) const = default;

private:
    QList<std::pair<QByteArray, QString>> m_entries;
};

} // namespace envelopia
