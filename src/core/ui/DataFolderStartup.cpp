#include "core/ui/DataFolderStartup.h"

#include "common/FileError.h"
#include "core/DataFolderSeeding.h"
#include "core/ui/NoticeWindow.h"

#include <QApplication>
#include <memory>

namespace envelopia {

std::optional<QString> prepareDataFolder(const AppFolders &folders)
{
    const SeedPlan plan = planSeeding(folders);
    // The notice and the wait cursor only while files are copied: on a start
    // with the folders in place it would flash "copying" over nothing and
    // hold the main window back.
    std::unique_ptr<NoticeWindow> notice;
    PumpEvents pump;
    if (plan.copiesAnything()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        notice = std::make_unique<NoticeWindow>();
        notice->show();
        pump = [] { QApplication::processEvents(); };
        pump();
    }

    std::optional<QString> failure;
    try {
        seedDataFolder(folders, plan, pump);
    } catch (const FileError &error) {
        failure = error.message();
    }
    if (notice) {
        notice->close();
        QApplication::restoreOverrideCursor();
    }
    return failure;
}

} // namespace envelopia
