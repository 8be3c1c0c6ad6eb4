#pragma once
// The program's configuration file: the one place that knows every section
// and key. Each writer stores only its own keys and leaves the file on disk
// current at once; reading never fails.
#include "core/AppConfig.h"
#include "core/WindowPlacement.h"
#include "platform/ProfileFile.h"

#include <QSize>
#include <QString>

namespace envelopia {

class ConfigFile {
public:
    explicit ConfigFile(QString path) : m_path(std::move(path)) {}
    const QString &path() const { return m_path; }

    // The start-up read of every key but the window placement. The values
    // in `config` are the defaults: a missing or unreadable key keeps them.
    void read(AppConfig &config) const;

    void writeFlag(ConfigFlag flag, bool on) const;
    // Values above 252 are written as 0.
    void writeShiftEnvelope(int shift) const;
    void writeEnvelopeFeed(int feed) const;
    void writeDefaultPrinter(const QString &printer, int paperSource) const;
    void writeOpenBookDir(const QString &folder) const;
    void writeCardFileName(const QString &file) const;
    void writeLogoEditProgName(const QString &program) const;
    void writeAddressFileName(const QString &file) const;
    void writeAddressBackupDir(const QString &folder) const;
    void writeSortKey(int key) const;
    void writeWhichEnvelope(int slot) const;
    // slot 1 to 4.
    void writeCaption(int slot, bool metric, const QString &caption) const;

    void writeBarcodeKind(BarcodeKind kind) const;
    void writeImbSettings(const ImbSettings &imb) const;
    void writeUnicodeNoticeShown() const;
    void writeSenderCountry(const QString &code) const;
    // Written after every print job that used the Intelligent Mail barcode.
    void writeNextSerial(quint64 serial) const;

    // Placement of a window, stored under the window's name. `currentSize`
    // is the default width and height.
    WindowPlacement readPlacement(const QString &windowName, QSize currentSize) const;
    void writePlacement(const QString &windowName, const WindowPlacement &placement) const;

private:
    void write(const QString &section, const QString &key, const QString &value) const;

    QString m_path;
};

// The key of a slot's caption (slot 1 to 4).
QString captionKey(int slot, bool metric);

} // namespace envelopia
