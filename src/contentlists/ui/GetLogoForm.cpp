/*
 * Lets the user choose a logo from a folder tree and a grid of thumbnails, and add, edit or delete
 * pictures there. scan() rebuilds the grid with empty panels and hands the files to the thumbnail
 * cache's worker, which posts each picture back to the window's thread, where showThumbnail()
 * fills the panel. A generation counter shared with the worker is raised by each scan and by the
 * destructor, which makes older results worthless. A click sets only m_selected; m_logoFile, the
 * window's result, changes on use and is put back by reject().
 */
#include "contentlists/ui/GetLogoForm.h"

#include "contentlists/LogoFiles.h"
#include "contentlists/LogoThumbnails.h"
#include "contentlists/ui/LogoInfoForm.h"
#include "core/AppContext.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/ReportErrors.h"
#include "platform/ui/PlacedWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace envelopia {
namespace {

const QString kNoneSelected = QStringLiteral("Logo File:  NONE SELECTED");
// Has to equal the panel size logoThumbnailOffset() centres pictures in, or the thumbnails sit off
// centre.
constexpr int kPanel = 50;

// A paint program named by its command ("xdg-open") or by its path.
bool programExists(const QString &program)
{
    // A path is found by the first test; a bare command normally only by the second, which
    // searches PATH.
    return QFileInfo(program).isFile() || !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace

// The current logo goes into m_logoFile and not into m_selected. Its panel is highlighted, but the
// commands still ask for a selection until a panel is clicked or focused.
TGetLogoForm::TGetLogoForm(AppContext &context, const QString &title, const QString &currentLogo, QWidget *parent)
    : GradientDialog(parent), m_context(context), m_logoFile(currentLogo)
{
    setObjectName(QStringLiteral("GetLogoForm"));
    setWindowTitle(title);
    auto *menus = new QMenuBar(this);
    QMenu *file = menus->addMenu(QStringLiteral("&File"));
    connect(file->addAction(QStringLiteral("&Use Selected Logo")), &QAction::triggered, this, &TGetLogoForm::UseSelectedClick);
    connect(file->addAction(QStringLiteral("&Add Picture...")), &QAction::triggered, this, &TGetLogoForm::AddPictureClick);
    connect(file->addAction(QStringLiteral("&Edit Selected Logo")), &QAction::triggered, this, &TGetLogoForm::EditSelectedClick);
    connect(file->addAction(QStringLiteral("&Delete Selected Logo")), &QAction::triggered, this,
            &TGetLogoForm::DeleteSelectedClick);
    connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, this, &TGetLogoForm::CancelClick);
    QMenu *configure = menus->addMenu(QStringLiteral("&Configure"));
    connect(configure->addAction(QStringLiteral("&Select an Edit Program")), &QAction::triggered, this,
            &TGetLogoForm::SelectEditProgramClick);
    connect(menus->addAction(QStringLiteral("&Help")), &QAction::triggered, this, [this] { m_context.help.showTopic(12); });

    // Qt's own folder view stands in for the drive and folder lists.
    m_folderModel = new QFileSystemModel(this);
    m_folderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_folderModel->setRootPath(QStringLiteral("/"));
    m_folders = new QTreeView;
    m_folders->setObjectName(QStringLiteral("DirectoryListBox1"));
    m_folders->setModel(m_folderModel);
    // Only the name column stays; size, type and date would crowd the narrow tree.
    for (int column = 1; column < m_folderModel->columnCount(); ++column)
        m_folders->hideColumn(column);
    m_folders->setHeaderHidden(true);
    m_folders->setCurrentIndex(m_folderModel->index(folder()));
    connect(m_folders, &QTreeView::clicked, this,
            [this](const QModelIndex &index) { changeFolder(m_folderModel->filePath(index)); });

    m_grid = new QWidget;
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("ScrollBox1"));
    m_scroll->setWidget(m_grid);
    // scan() sets the grid's size itself from the number of panels, so the scroll area must not
    // stretch it.
    m_scroll->setWidgetResizable(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
    // A child of the scroll area outside any layout, so it floats over the grid and scan() has to
    // raise it above the panels.
    m_loading = new QLabel(QStringLiteral("Loading..."), m_scroll);
    m_loading->setStyleSheet(QStringLiteral("QLabel { color: red; background: white; font-weight: bold; }"));
    m_loading->hide();
    m_selectionLabel = new QLabel(kNoneSelected);
    m_inUseLabel = new QLabel;
    m_inUseLabel->setObjectName(QStringLiteral("lblInUse"));
    m_inUseLabel->setText(m_logoFile.isEmpty() ? QStringLiteral("Logo in use:  none")
                                               : QStringLiteral("Logo in use:  ") + QFileInfo(m_logoFile).fileName());
    m_inUseLabel->setToolTip(m_logoFile);
    m_previewLabel = new QLabel;
    m_previewLabel->setFixedSize(kPanel, kPanel);

    auto button = [this](const char *caption, void (TGetLogoForm::*command)()) {
        auto *b = new QPushButton(QString::fromLatin1(caption));
        connect(b, &QPushButton::clicked, this, command);
        return b;
    };
    QPushButton *use = button(" &Use Selected Logo ", &TGetLogoForm::UseSelectedClick);
    // Enter then uses the selected logo.
    use->setDefault(true);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_inUseLabel);
    buttons->addWidget(m_selectionLabel);
    buttons->addWidget(m_previewLabel);
    buttons->addWidget(use);
    buttons->addWidget(button(" Add &Picture... ", &TGetLogoForm::AddPictureClick));
    buttons->addWidget(button(" &Edit Selected Logo ", &TGetLogoForm::EditSelectedClick));
    buttons->addWidget(button(" &Delete Selected Logo ", &TGetLogoForm::DeleteSelectedClick));
    buttons->addWidget(button("Cance&l", &TGetLogoForm::CancelClick));
    buttons->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addWidget(m_folders, 1);
    columns->addWidget(m_scroll, 2);
    columns->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(columns);
    resizeForFont(*this, {760, 420});
}

QString TGetLogoForm::folder() const
{
    // The folder picked in the tree is kept in the context, not in this window, so it outlives the
    // window. Until one is picked, the configured logo folder applies.
    return m_context.logoFolder.isEmpty() ? m_context.folders.logoFolder : m_context.logoFolder;
}

QString TGetLogoForm::selectionText() const
{
    return m_selectionLabel->text();
}

void TGetLogoForm::showEvent(QShowEvent *event)
{
    GradientDialog::showEvent(event);
    // What reject() goes back to.
    m_remembered = m_logoFile;
    // Once the window is laid out, so the folder view can scroll.
    QTimer::singleShot(0, this, &TGetLogoForm::showFolderInTree);
    scan();
}

void TGetLogoForm::changeEvent(QEvent *event)
{
    GradientDialog::changeEvent(event);
    // Back from a question or the paint program: the folder may have changed
    // (pictures unchanged since come from the cache, not the decoder).
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_remembered = m_logoFile;
        // Only gaining the focus rescans, not losing it. The selection survives, because scan()
        // leaves m_selected alone and marks its panel again.
        scan();
    }
}

TGetLogoForm::~TGetLogoForm()
{
    // The worker holds its own share of the counter, so it can still read it after the window is
    // gone.
    ++*m_generation; // the worker stops at its next picture
}

void TGetLogoForm::showFolderInTree()
{
    // The model reads the way down to the folder it watches first.
    m_folderModel->setRootPath(folder());
    const QModelIndex index = m_folderModel->index(folder());
    // This does not emit clicked, so it does not lead back into changeFolder().
    m_folders->setCurrentIndex(index);
    m_folders->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TGetLogoForm::clearThumbnails()
{
    // Each panel takes its picture label along, as showThumbnail() makes the label a child of the
    // panel. The list must be emptied at once, since it would otherwise hold dangling pointers
    // that eventFilter() and markChosenLogo() use.
    qDeleteAll(m_thumbnails);
    m_thumbnails.clear();
}

void TGetLogoForm::scan()
{
    // Whatever the worker still sends for an earlier scan is dropped.
    ++*m_generation;
    clearThumbnails();
    // Results of the earlier scan no longer count down, so its remainder would keep
    // thumbnailsPending() true for good in a folder that is gone.
    m_pending = 0;
    if (!QFileInfo(folder()).isDir()) {
        m_loading->hide();
        return;
    }
    // The panels come at once; their pictures follow from the worker, each
    // decoded once at thumbnail size and kept for the run.
    const QStringList files = logoFilesIn(folder());
    const QList<QPoint> places = logoThumbnailPositions(int(files.size()), m_scroll->width());
    // The height ends 10 pixels below the last row: five panels in a box 300 wide end with one at
    // (10, 70), which makes the grid 130 high. No pictures give height 0.
    m_grid->resize(m_scroll->width() - 4, places.isEmpty() ? 0 : places.last().y() + kPanel + 10);
    for (qsizetype i = 0; i < files.size(); ++i) {
        auto *panel = new QFrame(m_grid);
        // The full path is the panel's identity: showThumbnail(), markChosenLogo() and
        // eventFilter() all go by it.
        panel->setObjectName(files[i]);
        panel->setFrameStyle(QFrame::Box | QFrame::Plain);
        panel->setLineWidth(4);
        // Lets the Tab key reach the panels, so a logo can be selected from the keyboard through
        // the FocusIn event.
        panel->setFocusPolicy(Qt::StrongFocus);
        panel->setGeometry(QRect(places[i], QSize(kPanel, kPanel)));
        panel->installEventFilter(this);
        // Widgets added to a parent that is already visible stay hidden until they are shown.
        panel->show();
        m_thumbnails.append(panel);
    }
    markChosenLogo();
    // One result is expected for each file, readable or not.
    m_pending = int(files.size());
    m_loading->setVisible(m_pending > 0);
    m_loading->raise();
    // The worker compares this fixed copy with the live counter; once they differ, its scan is out
    // of date.
    const int generation = *m_generation;
    const std::shared_ptr<const std::atomic<int>> current = m_generation;
    // The worker copies only the shared pointer and leaves the QPointer inside to the window's
    // thread, where the window is also destroyed.
    const auto window = std::make_shared<QPointer<TGetLogoForm>>(this);
    LogoThumbnailCache &cache = LogoThumbnailCache::shared(m_context);
    // The list of files is copied into the work, so a later scan cannot change it underneath. The
    // worker has one thread, so a new scan's work starts only after the old one has noticed the
    // raised counter and returned.
    cache.run([&cache, files, generation, current, window] {
        for (const QString &file : files) {
            if (*current != generation)
                return; // rescanned or closed: the rest is not wanted
            std::optional<QImage> picture = cache.thumbnail(file);
            // Posted to the application object rather than the window, because the window may be
            // destroyed while the worker is still decoding.
            QMetaObject::invokeMethod(
                qApp,
                [window, generation, file, picture = std::move(picture)] {
                    // Null once the window is gone. The check and the call run on the same thread
                    // as the destructor, so the window cannot vanish between them.
                    if (*window)
                        (*window)->showThumbnail(generation, file, picture);
                },
                Qt::QueuedConnection);
        }
    });
}

void TGetLogoForm::showThumbnail(int generation, const QString &file, const std::optional<QImage> &picture)
{
    // This comes before the countdown, so a late picture from an earlier scan cannot lower the new
    // scan's count. The worker's own test is not enough, as a picture may already be queued when
    // the counter rises.
    if (generation != *m_generation)
        return;
    // Unreadable pictures count down as well; otherwise "Loading..." would never go away in a
    // folder that holds one.
    if (--m_pending <= 0)
        m_loading->hide();
    const auto panel = std::find_if(m_thumbnails.cbegin(), m_thumbnails.cend(),
                                    [&file](const QFrame *p) { return p->objectName() == file; });
    // A picture that cannot be read leaves its panel empty.
    if (panel == m_thumbnails.cend() || !picture)
        return;
    auto *image = new QLabel(*panel);
    image->setScaledContents(true);
    image->setPixmap(QPixmap::fromImage(*picture));
    image->setGeometry(QRect(logoThumbnailOffset(picture->size()), picture->size()));
    // Clicks on the picture reach the panel beneath, whose event filter does the selecting.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->show();
}

bool TGetLogoForm::thumbnailsPending() const
{
    // True from a scan that found pictures until the last of its results has arrived.
    return m_pending > 0;
}

// A selection takes the mark over from the logo in use. With neither, the name is empty and
// matches no panel, since panels are named by their paths. Panels that lose the mark are restyled
// as well, so at most one path stands out.
void TGetLogoForm::markChosenLogo()
{
    // The logo in force stands out in the highlight colour of the desktop.
    const QString chosen = m_selected.isEmpty() ? m_logoFile : m_selected;
    for (QFrame *panel : std::as_const(m_thumbnails)) {
        const bool marked = panel->objectName() == chosen;
        panel->setStyleSheet(marked ? QStringLiteral("QFrame { background: white; color: palette(highlight); }")
                                    : QStringLiteral("QFrame { background: white; color: black; }"));
        // Brings the panel into view, which matters when the logo in use lies far down a long
        // folder.
        if (marked)
            m_scroll->ensureWidgetVisible(panel);
    }
}

bool TGetLogoForm::eventFilter(QObject *watched, QEvent *event)
{
    auto *panel = qobject_cast<QFrame *>(watched);
    // The cast alone would let labels through, as QLabel is a QFrame; being in m_thumbnails is
    // what makes a frame a panel. A click may bring both events and select twice, which costs
    // little because the second thumbnail comes from the cache.
    if (panel && m_thumbnails.contains(panel)
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn))
        selectFile(panel->objectName());
    // The event is passed on, not swallowed, so the panel still takes the focus on a click.
    return GradientDialog::eventFilter(watched, event);
}

void TGetLogoForm::selectFile(const QString &path)
{
    m_selected = path;
    m_selectionLabel->setText(QFileInfo(path).fileName());
    // If the worker has not reached this picture yet, it is decoded here on the window's thread.
    // An unreadable one leaves the preview blank but stays selected; usableLogo() turns it down
    // later with the reason.
    m_preview = LogoThumbnailCache::shared(m_context).thumbnail(path).value_or(QImage());
    m_previewLabel->setPixmap(QPixmap::fromImage(m_preview));
    markChosenLogo();
}

void TGetLogoForm::changeFolder(const QString &path)
{
    // Set first, because showFolderInTree() and scan() both ask folder() for it.
    m_context.logoFolder = path;
    // Cleared before the scan, so the mark falls back to the logo in use if the new folder holds
    // it.
    m_selected.clear();
    showFolderInTree();
    m_selectionLabel->setText(kNoneSelected);
    scan();
    m_preview = QImage();
    m_previewLabel->clear();
}

// True means the command must stop, and the user has already been told why. The caller can tell
// the two cases apart by m_selected, which is empty only when nothing was selected; `text` opens
// the message for a file that is gone.
bool TGetLogoForm::selectionMissing(const QString &text)
{
    if (m_selected.isEmpty()) {
        m_context.dialogs.inform(QStringLiteral("Select a logo"), QStringLiteral("Select a Logo First"));
        return true;
    }
    if (!QFileInfo::exists(m_selected)) {
        m_context.dialogs.inform(QStringLiteral("Can't find file"), text + m_selected);
        return true;
    }
    return false;
}

void TGetLogoForm::UseSelectedClick()
{
    if (selectionMissing(QStringLiteral("Can't find logo file:  "))) {
        // A picture gone since it was listed closes the window.
        if (!m_selected.isEmpty())
            reject();
        return;
    }
    // A picture that cannot be printed is refused here, with the reason,
    // and nothing is stored.
    const std::optional<QImage> picture = usableLogo(m_selected);
    if (!picture)
        return;
    m_logoFile = m_selected;
    if (m_context.settings.flag(ConfigFlag::ShowLogoInfo)) {
        TLogoInfoForm info(m_context, m_selected, *picture, this);
        info.exec();
    }
    // accept() leaves m_logoFile as just set; only reject() puts the old one back.
    accept();
}

void TGetLogoForm::EditSelectedClick()
{
    if (selectionMissing(QStringLiteral("Can't find ")))
        return;
    // The picture's path is one argument, never read by a shell.
    const QString program = m_context.settings.logoEditProgName;
    if (!QProcess::startDetached(program, {m_selected})) {
        m_context.dialogs.inform(QStringLiteral("Can't load file"), QStringLiteral("Can't Load:  ") + program);
        return;
    }
    // The program runs detached, so the window does not learn when it ends; the user's OK is the
    // sign that the edited picture is saved.
    if (m_context.dialogs.confirm(QStringLiteral("Running Bitmap Editor"),
                                  QStringLiteral("After saving an edited bitmap,\n\rPress OK to refresh the logo"),
                                  DialogButtons::OkCancel)) {
        // The cache sees the edited file's new size or time and decodes it again; selecting it
        // once more renews the preview beside the grid.
        scan();
        selectFile(m_selected);
    }
}

void TGetLogoForm::DeleteSelectedClick()
{
    if (selectionMissing(QStringLiteral("Can't find: ")))
        return;
    // Anything but a clear Yes, including No and Cancel, leaves the file alone.
    if (m_context.dialogs.show({QStringLiteral("Permanently delete?"),
                                QStringLiteral("Do you want to permanently delete the file:  ") + m_selected +
                                    QStringLiteral("?") + QStringLiteral("\r\r"),
                                DialogIcon::Question, DialogButtons::YesNoCancel})
        != DialogAnswer::Yes)
        return;
    if (!QFile::remove(m_selected))
        return;
    m_context.dialogs.inform(QStringLiteral("File deleted"), QStringLiteral("Deleted:  ") + m_selected);
    scan();
    m_preview = QImage();
    m_previewLabel->clear();
    m_selected.clear();
    m_selectionLabel->setText(kNoneSelected);
}

void TGetLogoForm::SelectEditProgramClick()
{
    QString program = m_context.settings.logoEditProgName;
    if (!m_context.dialogs.confirm(QStringLiteral("Launch editing program"),
                                   QStringLiteral("The \"Edit Logo\" button will launch: ") + program +
                                       QStringLiteral(".") + QStringLiteral("\r\r") +
                                       QStringLiteral("Do you want to select a different editing Program?"),
                                   DialogButtons::YesCancel))
        return;
    // Opens in the folder of the present program, with that program proposed.
    const QString chosen = m_context.dialogs.chooseFile({QStringLiteral("Select an Edit Program"),
                                                         QStringLiteral("Programs (*)"),
                                                         QFileInfo(program).absolutePath(), program, {}, false});
    // A cancelled choice comes back empty and keeps the present program, which still goes through
    // the check and the writing below.
    if (!chosen.isEmpty())
        program = chosen;
    // Taken over for this run in either case, but written to the configuration only if the program
    // can be found.
    m_context.settings.logoEditProgName = program;
    if (programExists(program)) {
        reportFileErrors(m_context.dialogs, [&] { m_context.config.writeLogoEditProgName(program); });
    } else {
        m_context.dialogs.inform(QStringLiteral("Can't find file"),
                                 program + QStringLiteral(" can't be found.") +
                                     QStringLiteral(" Use the  Configure  menu item."));
    }
}

std::optional<QImage> TGetLogoForm::usableLogo(const QString &path)
{
    QString problem;
    // Decodes the whole picture and not just a thumbnail, so damage anywhere in it that the
    // decoder reports shows up now, not at printing.
    std::optional<QImage> picture = readLogoPicture(path, &problem);
    if (!picture)
        m_context.dialogs.show({QStringLiteral("Logo"), QStringLiteral("This picture cannot be used as a logo: ") + problem,
                                DialogIcon::Warning, DialogButtons::Ok});
    return picture;
}

QString TGetLogoForm::inUseText() const
{
    return m_inUseLabel->text();
}

void TGetLogoForm::AddPictureClick()
{
    const QString chosen = m_context.dialogs.chooseFile(
        {QStringLiteral("Add Picture"), QStringLiteral("Pictures (*.bmp *.BMP *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG)"),
         QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), {}, {}, false});
    if (chosen.isEmpty())
        return;
    // Checked before the copy, so a picture that cannot be used never lands in the logo folder.
    if (!usableLogo(chosen))
        return;
    // A picture of the folder is only selected; one from elsewhere is copied
    // in under a name no picture there has yet.
    QString target = QDir(folder()).filePath(QFileInfo(chosen).fileName());
    if (QFileInfo(target).absoluteFilePath() != QFileInfo(chosen).absoluteFilePath()) {
        // Kept from the first target, so the numbers do not pile up: with "dog.png" and "dog
        // (2).png" taken, the next try is "dog (3).png" and not "dog (2) (3).png". Only the part
        // after the last dot counts as the suffix, so "a.b.png" becomes "a.b (2).png".
        const QFileInfo name(target);
        for (int n = 2; QFileInfo::exists(target); ++n)
            target = QDir(folder()).filePath(QStringLiteral("%1 (%2).%3").arg(name.completeBaseName()).arg(n).arg(name.suffix()));
        // QFile::copy() does not overwrite, so a file that appears under this name after the check
        // makes the copy fail and stays whole.
        if (!QFile::copy(chosen, target)) {
            m_context.dialogs.show({QStringLiteral("Logo"),
                                    QStringLiteral("The picture could not be copied into ") + folder(),
                                    DialogIcon::Warning, DialogButtons::Ok});
            return;
        }
    }
    // The scan comes first, because selectFile() can only mark and scroll to a panel that exists.
    scan();
    selectFile(target);
}

void TGetLogoForm::CancelClick()
{
    reject();
}

void TGetLogoForm::reject()
{
    // Cancel, Exit and a selected file that has gone missing all end here, so the caller finds the
    // logo that was in force before.
    m_logoFile = m_remembered;
    GradientDialog::reject();
}

} // namespace envelopia
