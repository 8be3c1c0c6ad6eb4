/*
 * Runs a search for address books below a chosen folder and opens the one the user picks. The
 * start buttons all lead to searchFrom, which resets the window and starts the search; its signals
 * then fill the folder line and the results, and showEnd settles the buttons and the status text.
 * Picking a result goes through openResult, which stops a running search before the book is
 * opened. Both a new search and closing the window stop the old search first.
 */
#include "addressbook/ui/FileSearcherForm.h"

#include "addressbook/FoundBookOpening.h"
#include "core/AppContext.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/ui/PlacedWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace envelopia {

TFileSearcherForm::TFileSearcherForm(AppContext &context, AddressBookDocument &document, QWidget *parent)
    : GradientDialog(parent), m_context(context), m_document(document)
{
    setObjectName(QStringLiteral("FileSearcherForm"));
    setWindowTitle(QStringLiteral("File Search"));
    auto *menus = new QMenuBar(this);
    QMenu *file = menus->addMenu(QStringLiteral("&File"));
    connect(file->addAction(QStringLiteral("e&Xit")), &QAction::triggered, this, &QDialog::reject);
    connect(menus->addAction(QStringLiteral("&Help")), &QAction::triggered, this,
            [this] { m_context.help.showTopic(21); });

    // Makes a button without a parent; the layouts below hand it to the window once they are
    // installed.
    auto button = [this](const char *caption, void (TFileSearcherForm::*command)()) {
        auto *b = new QPushButton(QString::fromLatin1(caption));
        connect(b, &QPushButton::clicked, this, command);
        return b;
    };
    m_startButtons = {button("Search Documents Folder", &TFileSearcherForm::SearchDocumentsClick),
                      button("Search Current Drive", &TFileSearcherForm::SearchCurrentDriveClick),
                      button("Search Program Folder", &TFileSearcherForm::SearchProgramFolderClick),
                      button("Select Folders to Search", &TFileSearcherForm::SelectFoldersClick)};
    m_cancel = button("Cancel Search", &TFileSearcherForm::CancelSearchClick);
    m_cancel->setEnabled(false);
    m_open = button("Open Selected Address Book", &TFileSearcherForm::OpenSelectedClick);
    m_open->setEnabled(false);
    m_action = new QLabel;
    m_action->setObjectName(QStringLiteral("lblAction"));
    m_folder = new QLabel;
    m_folder->setObjectName(QStringLiteral("lblFolder"));
    // A deep path must not widen the window.
    m_folder->setMinimumWidth(1);
    m_results = new QListWidget;
    m_results->setObjectName(QStringLiteral("lbFiles"));
    // Lets the view measure one row for all, which keeps a long result list quick.
    m_results->setUniformItemSizes(true);
    connect(m_results, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { openResult(item->text()); });

    connect(&m_search, &BookSearch::folderEntered, m_folder, &QLabel::setText);
    // Finds arrive in batches while the search still runs, and a book can be opened from the first
    // batch on without waiting for the end.
    connect(&m_search, &BookSearch::found, this, [this](const QStringList &paths) {
        m_results->addItems(paths);
        m_open->setEnabled(true);
    });
    connect(&m_search, &BookSearch::finished, this, &TFileSearcherForm::showEnd);

    auto *starts = new QGridLayout;
    // Two buttons to a row: index 2 lands in row 1, column 0.
    for (int i = 0; i < m_startButtons.size(); ++i)
        starts->addWidget(m_startButtons[i], i / 2, i % 2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_cancel);
    bottom->addStretch(1);
    bottom->addWidget(m_open);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(starts);
    layout->addWidget(m_action);
    layout->addWidget(m_folder);
    layout->addWidget(m_results, 1);
    layout->addLayout(bottom);
    resizeForFont(*this, {620, 460});
}

TFileSearcherForm::~TFileSearcherForm() = default;

void TFileSearcherForm::SearchDocumentsClick()
{
    searchFrom(m_context.folders.dataFolder);
}

void TFileSearcherForm::SearchCurrentDriveClick()
{
    // The root of the file system that holds the program.
    searchFrom(QStorageInfo(m_context.folders.programFolder).rootPath());
}

void TFileSearcherForm::SearchProgramFolderClick()
{
    searchFrom(m_context.folders.programFolder);
}

void TFileSearcherForm::SelectFoldersClick()
{
    FileChoice choice{QStringLiteral("Select Folder"), {}, m_context.folders.dataFolder, {}, {}, false};
    choice.chooseFolder = true;
    const QString folder = m_context.dialogs.chooseFile(choice);
    // When no folder is chosen, a running search and the results already shown are left alone.
    if (!folder.isEmpty())
        searchFrom(folder);
}

void TFileSearcherForm::searchFrom(const QString &root)
{
    // Must come before the clearing: stopping a running search goes through showEnd, which sets
    // the status text and may enable the Open button for the old finds. The lines below then
    // overwrite that.
    stopSearch();
    m_results->clear();
    m_open->setEnabled(false);
    QString start = root;
    const QFileInfo folder(root);
    // An unusable folder does not end the command; after the message the search runs from the
    // process's current directory instead.
    if (!folder.isDir() || !folder.isReadable()) {
        m_context.dialogs.inform(QStringLiteral("Drive is invalid"), QStringLiteral("Drive is invalid or unavailable."));
        start = QDir::currentPath();
    }
    m_action->setText(QStringLiteral("Searching Folder"));
    setSearching(true);
    m_search.start(start, m_capacity);
}

// Reached in two ways: from the search's finished signal, and directly from stopSearch with
// Aborted. The finds made so far stay in the list whatever the end was.
void TFileSearcherForm::showEnd(BookSearchEnd end)
{
    setSearching(false);
    if (end == BookSearchEnd::TooMany)
        m_context.dialogs.inform(QStringLiteral("too many files"),
                                 QStringLiteral("Number of files exceeds list box capacity."));
    if (end == BookSearchEnd::Complete) {
        m_action->setText(QStringLiteral("Search Complete"));
        // The placeholder row appears only after a complete search; a cancelled one without finds
        // leaves the list empty.
        if (m_results->count() == 0)
            m_results->addItem(QString::fromLatin1(kNoMatchingFiles));
    } else {
        m_action->setText(QStringLiteral("Searching Aborted"));
    }
    // The placeholder is told from a real find by its text, so both places must use the same
    // constant. With it as the first row, count is 1 but Open stays disabled.
    const bool found = m_results->count() > 0 && m_results->item(0)->text() != QLatin1String(kNoMatchingFiles);
    m_open->setEnabled(found);
}

// Start and Cancel buttons are enabled in opposition. The busy cursor is held in an optional
// member because it has to outlast this call and stay until the search ends.
void TFileSearcherForm::setSearching(bool on)
{
    for (QPushButton *b : std::as_const(m_startButtons))
        b->setEnabled(!on);
    m_cancel->setEnabled(on);
    if (on)
        m_busy.emplace();
    else
        m_busy.reset();
}

// Only asks the search to end and returns without waiting; the buttons change back when finished
// reaches showEnd.
void TFileSearcherForm::CancelSearchClick()
{
    m_search.cancel();
}

void TFileSearcherForm::stopSearch()
{
    // Without this return, closing the window or starting anew after a complete search would
    // relabel it as aborted.
    if (!m_search.running())
        return;
    m_search.stopAndWait();
    // Called directly so that the buttons, the cursor and the status text are settled before the
    // caller goes on.
    showEnd(BookSearchEnd::Aborted);
}

void TFileSearcherForm::OpenSelectedClick()
{
    const QListWidgetItem *item = m_results->currentItem();
    // With no current row an empty path is passed on, and openResult still stops the search.
    openResult(item ? item->text() : QString());
}

void TFileSearcherForm::openResult(const QString &path)
{
    stopSearch();
    // If the book is not opened the window stays with its results, so another can be tried; the
    // stopped search is not resumed.
    if (!openFoundBook(m_context, m_document, path))
        return;
    emit bookOpened();
    accept();
}

// QDialog's accept and reject both end here. After openResult the search is already stopped, and
// the second stopSearch returns at once.
void TFileSearcherForm::done(int result)
{
    // Closing the window in any way stops the walk first.
    stopSearch();
    GradientDialog::done(result);
}

} // namespace envelopia
