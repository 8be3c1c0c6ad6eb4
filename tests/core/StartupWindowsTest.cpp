/*
 * Checks what the user sees while the program starts: the notice shown while shipped files are
 * copied, and the splash picture. The copying tests build a small program folder in a temporary
 * place, run prepareDataFolder on it and count the notice windows through an event filter on the
 * application. The painting tests grab a window into an image and look at single pixels, keeping a
 * screenshot as well.
 */
#include "core/AppFolders.h"
#include "core/ui/DataFolderStartup.h"
#include "core/ui/NoticeWindow.h"
#include "core/ui/SplashWindow.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include "support/QtValuePrinting.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"

using namespace envelopia;

using envelopia::test::keepScreenshot;
using envelopia::test::TempFolder;

namespace {

// Counts the notice windows shown anywhere in the program.
class NoticeShows : public QObject {
public:
    // A filter on the application object sees the events of every object in its thread, so a
    // notice is counted although prepareDataFolder creates it out of the test's reach. The
    // destructor must take the filter off again.
    NoticeShows() { qApp->installEventFilter(this); }
    ~NoticeShows() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<NoticeWindow *>(watched))
            ++count;
        // Returning false lets the event go on to its window; the filter only counts.
        return false;
    }
};

} // namespace

TEST(StartupWindows, theCopyingNoticeShowsOnlyWhileFilesAreCopied)
{
    TempFolder dir;
    dir.write(QStringLiteral("program/NOTELIST.TXT"), "shipped");
    dir.write(QStringLiteral("program/Logos/DOVE.BMP"), "dove");
    const AppFolders folders = AppFolders::compute(dir.path(QStringLiteral("program")),
                                                   dir.path(QStringLiteral("docs")), QStringLiteral("envelopia"));
    NoticeShows shows;
    // An empty result means success; on failure the optional holds the message.
    EXPECT_EQ(prepareDataFolder(folders), std::nullopt);
    EXPECT_EQ(shows.count, 1) << "the first start copies the shipped files";
    EXPECT_EQ(dir.read(QStringLiteral("docs/Envelopia/NOTELIST.TXT")), QByteArray("shipped"));
    // An override cursor left in place would stay over the whole application, so none may remain
    // after the call.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    EXPECT_EQ(prepareDataFolder(folders), std::nullopt);
    EXPECT_EQ(shows.count, 1) << "a start with the folders in place copies nothing and shows no notice";

    // A logo folder gone missing is filled again, under the notice.
    QDir(folders.logoFolder).removeRecursively();
    EXPECT_EQ(prepareDataFolder(folders), std::nullopt);
    EXPECT_EQ(shows.count, 2);
    EXPECT_TRUE(QFile::exists(folders.logoFolder + QStringLiteral("DOVE.BMP")));
}

TEST(StartupWindows, aDataFolderThatCannotBeMadeIsReportedAndTheCursorRestored)
{
    TempFolder dir;
    // A plain file takes the path where a folder is needed, so no data folder can be created below
    // it.
    dir.write(QStringLiteral("docs"), "a file where the documents folder should be");
    const AppFolders folders = AppFolders::compute(dir.path(QStringLiteral("program")),
                                                   dir.path(QStringLiteral("docs")), QStringLiteral("envelopia"));
    const std::optional<QString> failure = prepareDataFolder(folders);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->startsWith(QStringLiteral("Error Creating "))) << qPrintable(*failure);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(StartupWindows, noticeShowsItsTextRedOnWhite)
{
    NoticeWindow notice;
    EXPECT_EQ(notice.text(), QStringLiteral("Copyng Files....."));
    const QImage image = notice.grab().toImage();
    keepScreenshot(image, "notice.png");
    // Four pixels from the top lies above the text, so the background shows there.
    EXPECT_EQ(image.pixelColor(image.width() / 2, 4), QColor(Qt::white));
    bool redInk = false;
    for (int x = 0; x < image.width() && !redInk; ++x) {
        // The middle row crosses the text. The limits are loose because smoothed letter edges
        // blend red with white, and one clearly red pixel is enough.
        const QColor c = image.pixelColor(x, image.height() / 2);
        redInk = c.red() > 200 && c.green() < 80 && c.blue() < 80;
    }
    EXPECT_TRUE(redInk);
}

TEST(StartupWindows, splashIsPaintedInBlueBandsFromBlackDown)
{
    SplashWindow splash;
    const QImage image = splash.grab().toImage();
    keepScreenshot(image, "splash.png");
    // The height divided by 256 and rounded up, which keeps the last band's number at 255 or
    // below. An image 300 pixels high gets bands of (300 + 255) / 256 = 2 rows, and its last row
    // has blue 299 / 2 = 149.
    const int band = (image.height() + 255) / 256;
    EXPECT_EQ(image.pixelColor(2, 0), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(2, image.height() - 1), QColor(0, 0, (image.height() - 1) / band));
    EXPECT_EQ(image.pixelColor(2, 10 * band), QColor(0, 0, 10));
}
