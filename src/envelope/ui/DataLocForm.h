#pragma once
// TDataLocForm (" Data Location"): where the address book or the data and
// configuration files are, with the folder opened, copied or printed.
#include "platform/ui/GradientDialog.h"

#include <functional>

class QListWidget;
class QPushButton;

namespace envelopia {

class Dialogs;
class PrintCanvas;

class TDataLocForm : public GradientDialog {
    Q_OBJECT
public:
    // `openFolder` shows a folder in the desktop's file browser; `searchBooks`,
    // when given, is the search button's command.
    TDataLocForm(const QString &heading, const QStringList &paths, Dialogs &dialogs, PrintCanvas &canvas,
                 std::function<void(const QString &folder)> openFolder, std::function<void()> searchBooks = {},
                 QWidget *parent = nullptr);

    QListWidget *paths() const { return m_paths; }
    void OpenFolderClick();
    void CopyPathClick();
    void PrintClick();

private:
    QString selectedPath();

    Dialogs &m_dialogs;
    PrintCanvas &m_canvas;
    std::function<void(const QString &)> m_openFolder;
    QListWidget *m_paths;
};

} // namespace envelopia
