#pragma once
// What the printing benchmarks share: a GUI application on the off-screen
// platform (fonts without a screen), and answers nobody has to give.
#include "envelope/EnvelopePrinter.h"
#include "platform/Dialogs.h"

#include <QGuiApplication>

namespace envelopia::bench {

class NoDialogs : public Dialogs {
public:
    DialogAnswer show(const DialogRequest &) override { return DialogAnswer::Ok; }
    bool confirmPrint(PrintCanvas &) override { return true; }
    std::optional<TFontSpec> chooseFont(const TFontSpec &) override { return std::nullopt; }
    QString chooseFile(const FileChoice &) override { return {}; }
    std::optional<QString> askText(const QString &, const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
};

class GoOn : public OverflowWarning {
public:
    bool continuePrinting(const QString &, const QString &, const QString &) override { return true; }
};

inline QGuiApplication &guiApp()
{
    static int argc = 1;
    static char name[] = "envelopia_bench";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

} // namespace envelopia::bench
