#include "core/ui/DataFolderStartup.h"

#include "common/FileError.h"
#include "core/DataFolderSeeding.h"
#include "core/ui/NoticeWindow.h"

#include <QApplication>

namespace envelopia {

std::optional<QString> prepareDataFolder(const AppFolders &folders)
{
    const SeedPlan plan = planSeeding(folders);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    NoticeWindow notice;
    notice.show();
    const auto pump = [] { QApplication::processEvents(); };
    pump();

    std::optional<QString> failure;
    try {
        seedDataFolder(folders, plan, pump);
    } catch (const FileError &error) {
        failure = error.message();
    }
    notice.close();
    QApplication::restoreOverrideCursor();
    return failure;
}

} // namespace envelopia
