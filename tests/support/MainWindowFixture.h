#pragma once
// The main window's tests start here: a first start's data folder (the
// shipped files copied in), the configuration file at hand, and envelopes
// printed on the recording canvas.
#include "core/AppConfig.h"
#include "core/DataFolderSeeding.h"
#include "envelope/ui/MainForm.h"
#include "platform/RecordingCanvas.h"
#include "support/ContextFixture.h"

#include <memory>

namespace envelopia::test {

class MainWindowFixture : public ContextFixture {
protected:
    MainWindowFixture() { seedDataFolder(folders, planSeeding(folders)); }

    void writeConfig(const QByteArray &text) { dir.write(QStringLiteral("Envelopia/envelopia.ini"), text); }
    QByteArray config() const { return dir.read(QStringLiteral("Envelopia/envelopia.ini")); }
    // The configuration as the program reads it back.
    AppConfig stored() const
    {
        AppConfig c = AppConfig::defaults(folders.dataFolder);
        context.config.read(c);
        return c;
    }
    // The main window, shown, printing on the recording canvas.
    std::unique_ptr<TMainForm> open()
    {
        auto form = std::make_unique<TMainForm>(context, &canvas);
        form->show();
        return form;
    }

    RecordingCanvas canvas;
};

} // namespace envelopia::test
