#pragma once
// The letter window's settings file, "PenwrightMemo.Ini" in the data folder:
// the start-up font, the fax driver and three options. It is read whole
// when the window is made and each group is written when the user changes it.
#include <QString>

namespace envelopia {

struct StartupFont {
    QString name = QStringLiteral("Times New Roman");
    int size = 11;
    bool bold = false;
    bool italic = false;

    bool operator==(const StartupFont &) const = default;
};

struct MemoSettings {
    StartupFont font;
    QString faxDriver;        // empty: none chosen
    bool pageNumbering = false;
    bool wrapToWindow = false;
    bool metric = false;      // ruler and page set-up in centimetres

    static MemoSettings load(const QString &path);
};

inline constexpr char kMemoSettingsFile[] = "PenwrightMemo.Ini";

// Each writes its own keys; a refused write throws FileError.
void storeStartupFont(const QString &path, const StartupFont &font);
void storeFaxDriver(const QString &path, const QString &driver);
void storePageNumbering(const QString &path, bool on);
void storeWrapToWindow(const QString &path, bool on);
void storeMetric(const QString &path, bool metric);

} // namespace envelopia
