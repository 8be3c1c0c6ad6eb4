#include "envelope/ui/MainForm.h"

#include "common/FileError.h"
#include "core/AppContext.h"
#include "core/WindowPlacement.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/ui/BlueGradient.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>

namespace envelopia {
namespace {

// The envelope area: painted in the window's blue bands.
class GradientArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintBlueGradient(painter, rect());
    }
};

QSize screenSize(const QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(kMainWindowWidth, kMainWindowHeight);
}

} // namespace

TMainForm::TMainForm(AppContext &context, QWidget *parent)
    : QMainWindow(parent), m_context(context)
{
    setObjectName(QStringLiteral("MainForm"));
    setCentralWidget(new GradientArea(this));
    buildMenus();
    applyStartPlacement();

    m_context.settings = AppConfig::defaults(m_context.folders.dataFolder);
    m_context.config.read(m_context.settings);
    refreshCaption();
}

TMainForm::~TMainForm()
{
    m_context.hooks.runDestroy();
}

void TMainForm::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction *exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("Exit1"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction *contents = help->addAction(QStringLiteral("&Contents"));
    contents->setObjectName(QStringLiteral("Contents1"));
    connect(contents, &QAction::triggered, this, [this] { m_context.help.showContents(); });
}

void TMainForm::refreshCaption()
{
    const QString book = QFileInfo(m_context.settings.addressFileName).completeBaseName();
    setWindowTitle(baseCaption() + QStringLiteral("                   Address Book:  ") + book);
}

void TMainForm::applyStartPlacement()
{
    const StartPlacement start = mainWindowStartPlacement(screenSize(this));
    if (start.maximize) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    setGeometry(start.left, start.top, start.width, start.height);
}

void TMainForm::restorePlacement()
{
    WindowPlacement placement = m_context.config.readPlacement(objectName(), size());
    if (placement.maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    setWindowState(windowState() & ~Qt::WindowMaximized);
    placement = fitPlacementToScreen(placement, screenSize(this));
    move(placement.left, placement.top);
    resize(placement.width, placement.height);
}

void TMainForm::savePlacement()
{
    WindowPlacement placement;
    placement.maximized = isMaximized();
    placement.left = x();
    placement.top = y();
    placement.width = width();
    placement.height = height();
    m_context.config.writePlacement(objectName(), placement);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    emit firstShown();
    restorePlacement();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    m_context.hooks.runClose();
    try {
        savePlacement();
    } catch (const FileError &error) {
        // Closing goes on: the placement is the only thing lost.
        m_context.dialogs.show({QStringLiteral("Window placement not saved"), error.message(),
                                DialogIcon::Warning, DialogButtons::Ok});
    }
    event->accept();
}

} // namespace envelopia
