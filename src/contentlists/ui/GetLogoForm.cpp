#include "contentlists/ui/GetLogoForm.h"

#include "contentlists/LogoFiles.h"
#include "contentlists/ui/LogoInfoForm.h"
#include "core/AppContext.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/ReportErrors.h"

#include <QApplication>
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
#include <QTreeView>
#include <QVBoxLayout>

namespace envelopia {
namespace {

const QString kNoneSelected = QStringLiteral("Logo File:  NONE SELECTED");
constexpr int kPanel = 50;
constexpr int kUpdateEvery = 20;

// A paint program named by its command ("xdg-open") or by its path.
bool programExists(const QString &program)
{
    return QFileInfo(program).isFile() || !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace

TGetLogoForm::TGetLogoForm(AppContext &context, const QString &title, const QString &currentLogo, QWidget *parent)
    : GradientDialog(parent), m_context(context), m_logoFile(currentLogo)
{
    setObjectName(QStringLiteral("GetLogoForm"));
    setWindowTitle(title);
    auto *menus = new QMenuBar(this);
    QMenu *file = menus->addMenu(QStringLiteral("&File"));
    connect(file->addAction(QStringLiteral("&Use Selected Logo")), &QAction::triggered, this, &TGetLogoForm::UseSelectedClick);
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
    m_scroll->setWidgetResizable(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
    m_loading = new QLabel(QStringLiteral("Loading..."), m_scroll);
    m_loading->setStyleSheet(QStringLiteral("QLabel { color: red; background: white; font-weight: bold; }"));
    m_loading->hide();
    m_selectionLabel = new QLabel(kNoneSelected);
    m_previewLabel = new QLabel;
    m_previewLabel->setFixedSize(kPanel, kPanel);

    auto button = [this](const char *caption, void (TGetLogoForm::*command)()) {
        auto *b = new QPushButton(QString::fromLatin1(caption));
        connect(b, &QPushButton::clicked, this, command);
        return b;
    };
    QPushButton *use = button(" &Use Selected Logo ", &TGetLogoForm::UseSelectedClick);
    use->setDefault(true);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_selectionLabel);
    buttons->addWidget(m_previewLabel);
    buttons->addWidget(use);
    buttons->addWidget(button(" &Edit Selected Logo ", &TGetLogoForm::EditSelectedClick));
    buttons->addWidget(button(" &Delete Selected Logo ", &TGetLogoForm::DeleteSelectedClick));
    buttons->addWidget(button("&Cancel", &TGetLogoForm::CancelClick));
    buttons->addStretch();
    auto *columns = new QHBoxLayout;
    columns->addWidget(m_folders, 1);
    columns->addWidget(m_scroll, 2);
    columns->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(columns);
    resize(760, 420);
}

QString TGetLogoForm::folder() const
{
    return m_context.logoFolder.isEmpty() ? m_context.folders.logoFolder : m_context.logoFolder;
}

QString TGetLogoForm::selectionText() const
{
    return m_selectionLabel->text();
}

void TGetLogoForm::showEvent(QShowEvent *event)
{
    GradientDialog::showEvent(event);
    m_remembered = m_logoFile;
    scan();
}

void TGetLogoForm::changeEvent(QEvent *event)
{
    GradientDialog::changeEvent(event);
    // Back from a question or the paint program: the folder may have changed.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_scanning) {
        m_remembered = m_logoFile;
        scan();
    }
}

void TGetLogoForm::clearThumbnails()
{
    qDeleteAll(m_thumbnails);
    m_thumbnails.clear();
}

void TGetLogoForm::scan()
{
    if (m_scanning || !QFileInfo(folder()).isDir()) {
        clearThumbnails();
        return;
    }
    m_scanning = true;
    m_loading->show();
    m_loading->raise();
    QApplication::processEvents();
    clearThumbnails();
    const QStringList files = logoFilesIn(folder());
    const QList<QPoint> places = logoThumbnailPositions(int(files.size()), m_scroll->width());
    m_grid->resize(m_scroll->width() - 4, places.isEmpty() ? 0 : places.last().y() + kPanel + 10);
    m_grid->setUpdatesEnabled(false);
    for (qsizetype i = 0; i < files.size(); ++i) {
        auto *panel = new QFrame(m_grid);
        panel->setObjectName(files[i]);
        panel->setFrameStyle(QFrame::Box | QFrame::Plain);
        panel->setLineWidth(4);
        panel->setStyleSheet(QStringLiteral("QFrame { background: white; }"));
        panel->setFocusPolicy(Qt::StrongFocus);
        panel->setGeometry(QRect(places[i], QSize(kPanel, kPanel)));
        panel->installEventFilter(this);
        // A picture that cannot be read leaves the panel empty.
        if (const std::optional<QImage> picture = readLogoPicture(files[i])) {
            const QSize size = logoThumbnailSize(picture->size());
            auto *image = new QLabel(panel);
            image->setScaledContents(true);
            image->setPixmap(QPixmap::fromImage(picture->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
            image->setGeometry(QRect(logoThumbnailOffset(size), size));
            image->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        panel->show();
        m_thumbnails.append(panel);
        if ((i + 1) % kUpdateEvery == 0) {
            m_grid->setUpdatesEnabled(true);
            m_grid->setUpdatesEnabled(false);
        }
        QApplication::processEvents();
        if (!isVisible())
            break; // closed while loading
    }
    m_grid->setUpdatesEnabled(true);
    m_loading->hide();
    m_scanning = false;
}

bool TGetLogoForm::eventFilter(QObject *watched, QEvent *event)
{
    auto *panel = qobject_cast<QFrame *>(watched);
    if (panel && m_thumbnails.contains(panel)
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn))
        selectFile(panel->objectName());
    return GradientDialog::eventFilter(watched, event);
}

void TGetLogoForm::selectFile(const QString &path)
{
    m_selected = path;
    m_selectionLabel->setText(QFileInfo(path).fileName());
    const std::optional<QImage> picture = readLogoPicture(path);
    m_preview = picture ? picture->scaled(logoThumbnailSize(picture->size()), Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation)
                        : QImage();
    m_previewLabel->setPixmap(QPixmap::fromImage(m_preview));
}

void TGetLogoForm::changeFolder(const QString &path)
{
    m_context.logoFolder = path;
    m_selected.clear();
    m_selectionLabel->setText(kNoneSelected);
    scan();
    m_preview = QImage();
    m_previewLabel->clear();
}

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
    m_logoFile = m_selected;
    if (m_context.settings.flag(ConfigFlag::ShowLogoInfo)) {
        TLogoInfoForm info(m_context, m_selected, readLogoPicture(m_selected).value_or(QImage()), this);
        info.exec();
    }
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
    if (m_context.dialogs.confirm(QStringLiteral("Running Bitmap Editor"),
                                  QStringLiteral("After saving an edited bitmap,\n\rPress OK to refresh the logo"),
                                  DialogButtons::OkCancel)) {
        scan();
        selectFile(m_selected);
    }
}

void TGetLogoForm::DeleteSelectedClick()
{
    if (selectionMissing(QStringLiteral("Can't find: ")))
        return;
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
    const QString chosen = m_context.dialogs.chooseFile({QStringLiteral("Select an Edit Program"),
                                                         QStringLiteral("Programs (*)"),
                                                         QFileInfo(program).absolutePath(), program, {}, false});
    if (!chosen.isEmpty())
        program = chosen;
    m_context.settings.logoEditProgName = program;
    if (programExists(program)) {
        reportFileErrors(m_context.dialogs, [&] { m_context.config.writeLogoEditProgName(program); });
    } else {
        m_context.dialogs.inform(QStringLiteral("Can't find file"),
                                 program + QStringLiteral(" can't be found.") +
                                     QStringLiteral(" Use the  Configure  menu item."));
    }
}

void TGetLogoForm::CancelClick()
{
    reject();
}

void TGetLogoForm::reject()
{
    m_logoFile = m_remembered;
    GradientDialog::reject();
}

} // namespace envelopia
