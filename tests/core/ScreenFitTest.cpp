// Every window of the program fits the screen's free area: at twice the
// pixels on a 1920 x 1080 screen and at 1024 x 768, each with room kept for
// the desktop's panel. The walk runs in a child of the test program on an
// off-screen screen of that size (a screen is the process's own).
#include "support/DarkPalette.h"
#include "support/ProgramWalk.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

using ScreenFitProbe = ProgramWalk;

struct Screen {
    const char *name;
    int width, height; // device pixels, the panel's height taken off
    double ratio;
};

} // namespace

// Run by the test below in a child process on a screen of its own.
TEST_F(ScreenFitProbe, DISABLED_everyWindowFitsTheScreen)
{
    // A large desktop font (the toolkit's own is 9 points), and the title
    // bar a window manager adds, which the off-screen platform does not draw
    // (the manager places a window with its title bar on the screen: the
    // size with it must fit).
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 13));
    // Pictures kept for a look may be taken on a dark palette too.
    if (qEnvironmentVariableIsSet("ENVELOPIA_SHOTS_DARK"))
        QApplication::setPalette(darkPalette());
    constexpr int kTitleBar = 32;
    QStringList misfits;
    const QSet<QString> seen = walk([&misfits](QWidget *window) {
        const QRect free = window->screen()->availableGeometry();
        QRect frame = window->frameGeometry().adjusted(0, -kTitleBar, 0, 0);
        // A maximised window is the window manager's to fit (the off-screen
        // platform does not): what it cannot make smaller is its minimum.
        if (window->isMaximized())
            frame = QRect(free.topLeft(), window->minimumSizeHint().expandedTo(window->minimumSize()) +
                                              QSize(0, kTitleBar));
        keepScreenshot(window->grab().toImage(), QStringLiteral("fit-%1x%2-%3.png")
                                                     .arg(free.width())
                                                     .arg(free.height())
                                                     .arg(QString::fromLatin1(window->metaObject()->className()))
                                                     .toStdString()
                                                     .c_str());
        if (frame.width() > free.width() || frame.height() > free.height() || !free.contains(window->frameGeometry().topLeft()))
            misfits << QStringLiteral("%1 \"%2\": %3x%4 at %5,%6 on %7x%8")
                           .arg(QString::fromLatin1(window->metaObject()->className()), window->windowTitle())
                           .arg(frame.width())
                           .arg(frame.height())
                           .arg(frame.x())
                           .arg(frame.y())
                           .arg(free.width())
                           .arg(free.height());
    });
    EXPECT_GT(seen.size(), 20);
    EXPECT_TRUE(misfits.isEmpty()) << misfits.join(u'\n').toStdString();
}

TEST(ScreenFit, everyWindowFitsAt2xOn1920x1080AndAt1xOn1024x768)
{
    // A panel of 32 device pixels at 1x (64 at 2x) is taken off the height.
    const Screen screens[] = {{"2x on 1920x1080", 1920, 1080 - 64, 2.0}, {"1x on 1024x768", 1024, 768 - 32, 1.0}};
    for (const Screen &screen : screens) {
        SCOPED_TRACE(screen.name);
        TempFolder dir;
        const QJsonObject config{{"windowFrameMargins", true},
                                 {"screens", QJsonArray{QJsonObject{{"name", "probe"},
                                                                    {"x", 0},
                                                                    {"y", 0},
                                                                    {"width", screen.width},
                                                                    {"height", screen.height},
                                                                    {"logicalDpi", 96},
                                                                    {"logicalBaseDpi", 96}}}}};
        const QString configFile = dir.write(QStringLiteral("screen.json"), QJsonDocument(config).toJson());
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + configFile);
        // The toolkit's own scaling, as a desktop at 2x sets it.
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(screen.ratio));
        probe.setProcessEnvironment(env);
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=ScreenFitProbe.DISABLED_everyWindowFitsTheScreen"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(probe.waitForFinished(300000));
        const QString output = QString::fromLocal8Bit(probe.readAll());
        EXPECT_EQ(probe.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }
}
