/*
 * Lists file paths and offers commands on them: open the folder, copy it, or print the whole list.
 * Opening and copying go through selectedPath(), which reports a missing selection itself and
 * returns an empty string, so the callers just stop. The desktop's file browser and the address
 * book search come in as functions, which keeps both out of this class.
 */
#include "envelope/ui/DataLocForm.h"

#include "core/FileHelpers.h"
#include "printing/PrintHelpers.h"
#include "platform/Dialogs.h"
#include "platform/PrintCanvas.h"
#include "platform/ui/PlacedWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {

TDataLocForm::TDataLocForm(const QString &heading, const QStringList &paths, Dialogs &dialogs, PrintCanvas &canvas,
                           std::function<void(const QString &)> openFolder, std::function<void()> searchBooks,
                           QWidget *parent)
    : GradientDialog(parent), m_dialogs(dialogs), m_canvas(canvas), m_openFolder(std::move(openFolder))
{
    setObjectName(QStringLiteral("DataLocForm"));
    setWindowTitle(QStringLiteral(" Data Location"));
    auto *explanation = new QLabel(
        QStringLiteral("Many users want to know where their data and configuration files are located.\n\nThese are the "
                       "files that determine how your software works.  You may want to copy these files to their "
                       "corresponding folders after installing Envelopia on a new computer."));
    explanation->setWordWrap(true);
    m_paths = new QListWidget;
    m_paths->setObjectName(QStringLiteral("lbFiles"));
    // The space in front is for display; selectedPath() takes it off again, so the two must change
    // together.
    for (const QString &path : paths)
        m_paths->addItem(u' ' + path);
    // The first file starts out selected, so the buttons work at once. Row -1 means no selection,
    // for an empty list.
    m_paths->setCurrentRow(paths.isEmpty() ? -1 : 0);

    // Makes a button wired to a member function of this form. The layout it is added to gives it
    // its parent later.
    auto button = [this](const char *caption, void (TDataLocForm::*command)()) {
        auto *b = new QPushButton(QString::fromLatin1(caption));
        connect(b, &QPushButton::clicked, this, command);
        return b;
    };
    // Two rows of buttons: their long captions in one row would make the
    // window wider than a small screen with a large font.
    auto *buttons = new QGridLayout;
    buttons->addWidget(button("&Open Folder for Selected File", &TDataLocForm::OpenFolderClick), 0, 0);
    buttons->addWidget(button("Copy Selected Path to Clipboard", &TDataLocForm::CopyPathClick), 0, 1);
    buttons->addWidget(button("Print", &TDataLocForm::PrintClick), 0, 2);
    // Without a search function there is no search button, and Close keeps its place in the third
    // column.
    if (searchBooks) {
        auto *search = new QPushButton(QStringLiteral("Search for More Address Book Files"));
        // The function is moved from here, so searchBooks must not be tested or called after this
        // line.
        connect(search, &QPushButton::clicked, this, std::move(searchBooks));
        buttons->addWidget(search, 1, 0, 1, 2);
    }
    auto *close = new QPushButton(QStringLiteral("&Close"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(new QLabel(heading));
    layout->addWidget(m_paths, 1);
    layout->addLayout(buttons);
    resizeForFont(*this, {760, 360});
}

QString TDataLocForm::selectedPath()
{
    const QListWidgetItem *item = m_paths->currentItem();
    if (!item) {
        m_dialogs.inform(QStringLiteral("None Selected"), QStringLiteral("Select a file first"));
        return {};
    }
    // Drops the one leading space added in the constructor; trimming instead would harm a path
    // that itself begins or ends with a space.
    return item->text().mid(1);
}

void TDataLocForm::OpenFolderClick()
{
    const QString path = selectedPath();
    // A listed file may not exist yet, and then nothing opens. For /data/env/list.dat the folder
    // passed on is /data/env.
    if (!path.isEmpty() && QFileInfo::exists(path))
        m_openFolder(QFileInfo(path).absolutePath());
}

void TDataLocForm::CopyPathClick()
{
    const QString path = selectedPath();
    // What is copied is the folder, not the file: /data/env/list.dat gives /data/env with a slash
    // at the end. The file need not exist, as the text alone is used.
    if (!path.isEmpty())
        QApplication::clipboard()->setText(withTrailingSlash(QFileInfo(path).absolutePath()));
}

void TDataLocForm::PrintClick()
{
    // The question comes before anything touches the canvas, so a refusal starts no document.
    if (!m_dialogs.confirmPrint(m_canvas))
        return;
    PrinterHelper print(m_canvas);
    m_canvas.setTitle(QStringLiteral("Envelopia"));
    m_canvas.beginDoc();
    print.PreparePrinterCanvas();
    print.SetPrinterFont(QStringLiteral("ARIAL"), 10, 0);
    // Rows are printed from 1.0 down, each one line height below the last, at a left edge of 0.75.
    // The text is the list's own, leading space included.
    double y = 1.0;
    for (int row = 0; row < m_paths->count(); ++row) {
        print.TextOutAt(m_paths->item(row)->text(), 0.75, y);
        y += print.lineHeight();
    }
    m_canvas.endDoc();
}

} // namespace envelopia
