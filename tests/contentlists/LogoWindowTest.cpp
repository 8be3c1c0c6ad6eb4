// The logo window and the logo information window, with the dialog seam
// answering, on folders of pictures made by the test.
#include "contentlists/LogoFiles.h"
#include "contentlists/LogoThumbnails.h"
#include "contentlists/ui/GetLogoForm.h"
#include "contentlists/ui/LogoInfoForm.h"
#include "envelope/ui/EnvelopeView.h"
#include "support/MainWindowFixture.h"
#include "support/Screenshots.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFrame>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// The format name picks the encoder; the file's ending is chosen separately by the caller.
QByteArray picture(const char *format, QSize size, QColor colour = Qt::darkBlue)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Gives each test a folder with three good pictures and one file that is a bitmap in name only.
// The expected thumbnail and decode counts of four, and three after a deletion, depend on exactly
// these files. The folder is put into the context before any window is built from it.
class LogoWindow : public MainWindowFixture {
protected:
    LogoWindow()
    {
        logos = dir.path(QStringLiteral("pictures"));
        dir.write(QStringLiteral("pictures/wide.bmp"), picture("BMP", {200, 100}));
        dir.write(QStringLiteral("pictures/tall.PNG"), picture("PNG", {100, 200}, Qt::darkRed));
        dir.write(QStringLiteral("pictures/photo.jpeg"), picture("JPEG", {64, 48}, Qt::darkGreen));
        dir.write(QStringLiteral("pictures/broken.bmp"), "not a picture");
        context.logoFolder = logos;
    }
    QString logos;
};

QLabel *pictureOf(QFrame *panel)
{
    // Gives null when the panel holds no label, which is how an undecoded picture shows itself, so
    // check the result before using it.
    return panel->findChild<QLabel *>();
}

// The pictures arrive from the worker while events run.
void waitForPictures(const TGetLogoForm &form)
{
    QElapsedTimer waited;
    waited.start();
    // Events must be processed here, because a plain sleep would keep the finished pictures from
    // being delivered. The ten-second limit turns a stuck worker into a failure instead of a hang.
    while (form.thumbnailsPending() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // A fatal check in a helper leaves the helper only; the calling test goes on.
    ASSERT_FALSE(form.thumbnailsPending());
}

} // namespace

TEST_F(LogoWindow, showsEveryPictureOfTheFolderAsAThumbnailBitmapsFirst)
{
    TGetLogoForm form(context, QStringLiteral("Select Logo for:  Business  Envelope"), QString());
    form.show();
    waitForPictures(form);
    // The folder view shows the logo folder, chosen and in sight.
    auto *tree = form.findChild<QTreeView *>(QStringLiteral("DirectoryListBox1"));
    ASSERT_NE(tree, nullptr);
    const auto *model = qobject_cast<const QFileSystemModel *>(tree->model());
    QElapsedTimer listed;
    listed.start();
    // The file system model lists folders in the background, so the current entry may settle some
    // time after the window is shown. The loop can also end by its time limit, hence the same
    // comparison once more below.
    while (model->filePath(tree->currentIndex()) != logos && listed.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(model->filePath(tree->currentIndex()), logos);
    EXPECT_TRUE(tree->viewport()->rect().intersects(tree->visualRect(tree->currentIndex())));
    keepScreenshot(form.grab().toImage(), "logo-window.png");
    const QList<QFrame *> thumbnails = form.thumbnails();
    ASSERT_EQ(thumbnails.size(), 4);
    QStringList order;
    // Each panel carries its picture's path as object name, which is how these tests tell panels
    // apart. The broken bitmap still gets its place among the bitmaps.
    for (QFrame *panel : thumbnails)
        order << QFileInfo(panel->objectName()).suffix().toLower();
    EXPECT_EQ(order, (QStringList{"bmp", "bmp", "png", "jpeg"}));
    for (QFrame *panel : thumbnails) {
        EXPECT_EQ(panel->size(), QSize(50, 50));
        const QString name = QFileInfo(panel->objectName()).fileName();
        if (name == QLatin1String("broken.bmp")) {
            EXPECT_EQ(pictureOf(panel), nullptr) << "an unreadable picture leaves its panel empty";
        } else if (name == QLatin1String("wide.bmp")) {
            // A 200 x 100 picture shrinks to 46 x 23, and (50 - 23) / 2 gives 13 from the top; the
            // tall picture is the same with the sides swapped.
            EXPECT_EQ(pictureOf(panel)->geometry(), QRect(2, 13, 46, 23));
        } else if (name == QLatin1String("tall.PNG")) {
            EXPECT_EQ(pictureOf(panel)->geometry(), QRect(13, 2, 23, 46));
        }
    }
    EXPECT_EQ(thumbnails[0]->pos(), QPoint(10, 10));
    EXPECT_EQ(thumbnails[1]->pos(), QPoint(70, 10));
    EXPECT_EQ(form.selectionText(), QStringLiteral("Logo File:  NONE SELECTED"));
}

TEST_F(LogoWindow, usingAPictureShowsItsInformationUnlessSwitchedOff)
{
    TGetLogoForm form(context, QStringLiteral("t"), QString());
    form.show();
    // With nothing selected the click leads to a message and the window goes on, so the same form
    // can be used for the rest of the test.
    form.UseSelectedClick();
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Select a logo/Select a Logo First"));

    const QString wide = logos + QStringLiteral("/wide.bmp");
    form.selectFile(wide);
    EXPECT_EQ(form.selectionText(), QStringLiteral("wide.bmp"));
    EXPECT_EQ(form.preview().size(), QSize(46, 23));
    bool informed = false;
    // The timer has to be set before the click: the information window runs its own event loop,
    // and the click does not return until that window closes. The timer fires inside that loop and
    // plays the user.
    QTimer::singleShot(0, [&] {
        auto *info = qobject_cast<TLogoInfoForm *>(QApplication::activeModalWidget());
        // A failed check here leaves only the lambda, so the flag set after it tells the test
        // whether the window was really met.
        ASSERT_NE(info, nullptr);
        informed = true;
        keepScreenshot(info->grab().toImage(), "logo-information.png");
        EXPECT_TRUE(info->showEachTime()->isChecked());
        EXPECT_EQ(info->picture()->size(), QSize(46, 23));
        // The box is cleared before the window is accepted, so that accepting it carries the new
        // choice into the settings.
        info->showEachTime()->setChecked(false);
        info->accept();
    });
    form.UseSelectedClick();
    EXPECT_TRUE(informed);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.logoFile(), wide);
    // The first check looks at the settings in memory, the second at those read back from storage.
    EXPECT_FALSE(context.settings.flag(ConfigFlag::ShowLogoInfo));
    EXPECT_FALSE(stored().flag(ConfigFlag::ShowLogoInfo)) << "stored at once";
}

TEST_F(LogoWindow, cancelAfterAFolderChangePutsTheLogoBackAndTheFolderStaysForTheRun)
{
    const QString current = dir.path(QStringLiteral("current.bmp"));
    // The current logo is only a path here and no such file is written; cancelling has to hand
    // back the path as it was given.
    TGetLogoForm form(context, QStringLiteral("t"), current);
    form.show();
    form.selectFile(logos + QStringLiteral("/wide.bmp"));
    const QString other = dir.path(QStringLiteral("other"));
    dir.write(QStringLiteral("other/one.png"), picture("PNG", {10, 10}));
    // Changing the folder drops the selection made in the old one, which is why the text returns
    // to none selected.
    form.changeFolder(other);
    EXPECT_EQ(form.thumbnails().size(), 1);
    EXPECT_EQ(form.selectionText(), QStringLiteral("Logo File:  NONE SELECTED"));
    form.CancelClick();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.logoFile(), current);
    // A new window built on the same context opens in the changed folder, so the choice of folder
    // outlives the cancelled window.
    EXPECT_EQ(TGetLogoForm(context, QStringLiteral("t"), current).folder(), other);

    context.logoFolder = dir.path(QStringLiteral("gone"));
    TGetLogoForm gone(context, QStringLiteral("t"), current);
    gone.show();
    EXPECT_TRUE(gone.thumbnails().isEmpty()) << "a folder that is gone shows nothing";
}

TEST_F(LogoWindow, aPictureFromElsewhereIsAddedToTheFolderAndTheLogoInUseIsNamed)
{
    const QString wide = QDir(logos).filePath(QStringLiteral("wide.bmp"));
    TGetLogoForm form(context, QStringLiteral("t"), wide);
    form.show();
    EXPECT_EQ(form.inUseText(), QStringLiteral("Logo in use:  wide.bmp"));

    // From another folder: copied in (a name of its own beside one there),
    // then selected.
    const QString elsewhere = dir.write(QStringLiteral("downloads/wide.bmp"), picture("BMP", {80, 40}, Qt::darkMagenta));
    // The file dialog is answered from this list, so it must be filled before the click. The
    // chosen file shares its name with one in the logo folder, which forces the copy to become
    // wide (2).bmp instead of replacing it.
    dialogs.files = {elsewhere};
    form.AddPictureClick();
    ASSERT_EQ(dialogs.filesAsked.size(), 1);
    EXPECT_TRUE(dialogs.filesAsked.last().filter.contains(QStringLiteral("*.png")));
    const QString added = QDir(logos).filePath(QStringLiteral("wide (2).bmp"));
    EXPECT_TRUE(QFileInfo::exists(added));
    EXPECT_TRUE(QFileInfo::exists(elsewhere)) << "the user's own file stays where it was";
    EXPECT_EQ(form.selectionText(), QStringLiteral("wide (2).bmp"));
    // With the information window left on, the next click would wait in a modal window that
    // nothing here closes.
    context.settings.setFlag(ConfigFlag::ShowLogoInfo, false);
    form.UseSelectedClick();
    EXPECT_EQ(form.logoFile(), added);

    // A file that is no picture is refused with the reason; nothing is copied.
    TGetLogoForm again(context, QStringLiteral("t"), added);
    // The name ends in .png but the contents are text, so the refusal must come from reading the
    // file and not from its ending.
    dialogs.files = {dir.write(QStringLiteral("downloads/notes.png"), "not a picture")};
    again.AddPictureClick();
    EXPECT_TRUE(dialogs.requests.last().text.startsWith(QStringLiteral("This picture cannot be used as a logo")));
    EXPECT_FALSE(QFileInfo::exists(QDir(logos).filePath(QStringLiteral("notes.png"))));
    EXPECT_EQ(again.inUseText(), QStringLiteral("Logo in use:  wide (2).bmp"));
}

TEST_F(LogoWindow, deletingAsksAndTakesThePictureAway)
{
    TGetLogoForm form(context, QStringLiteral("t"), QString());
    form.show();
    const QString photo = logos + QStringLiteral("/photo.jpeg");
    form.selectFile(photo);
    // No comes first: the file must survive and the selection must stay, since the second click
    // deletes the same picture without selecting it again.
    dialogs.answerWith({DialogAnswer::No});
    form.DeleteSelectedClick();
    EXPECT_TRUE(QFileInfo::exists(photo));
    dialogs.answerWith({DialogAnswer::Yes});
    form.DeleteSelectedClick();
    EXPECT_FALSE(QFileInfo::exists(photo));
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("File deleted/Deleted:  ") + photo);
    // The thumbnails are read again after the deletion, which leaves three of the four files.
    EXPECT_EQ(form.thumbnails().size(), 3);
    EXPECT_EQ(form.selectionText(), QStringLiteral("Logo File:  NONE SELECTED"));
}

TEST_F(LogoWindow, thePaintProgramReceivesThePicturePathExactly)
{
    // Spaces, quotes and a semicolon would split or alter the path if it passed through a shell
    // command line. The name has to arrive as one argument, byte for byte.
    const QString tricky = logos + QStringLiteral("/my logo 'new';rm -rf x.bmp");
    dir.write(QStringLiteral("pictures/my logo 'new';rm -rf x.bmp"), picture("BMP", {8, 8}));
    // The script writes one line per argument into a file beside itself, so a path broken into
    // pieces would show up as several lines.
    const QString script = dir.write(QStringLiteral("paint.sh"),
                                     "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n");
    // The script is started as a program, so its owner needs the execute permission that a freshly
    // written file normally lacks.
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
    context.settings.logoEditProgName = script;
    TGetLogoForm form(context, QStringLiteral("t"), QString());
    form.show();
    form.selectFile(tricky);
    // The edit click raises a dialog of its own, so the answer has to be ready before the click.
    dialogs.answerWith({DialogAnswer::Cancel});
    form.EditSelectedClick();
    EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Running Bitmap Editor"));
    QElapsedTimer waited;
    waited.start();
    // The script runs as a separate process and may finish after the click returns. Sleeping is
    // enough here, because its output does not depend on this program's events.
    while (dir.read(QStringLiteral("args.txt")).isEmpty() && waited.elapsed() < 10000)
        QThread::msleep(50);
    EXPECT_EQ(dir.read(QStringLiteral("args.txt")), (tricky + u'\n').toUtf8());

    context.settings.logoEditProgName = dir.path(QStringLiteral("no-such-painter"));
    form.EditSelectedClick();
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Can't load file/Can't Load:  ") + context.settings.logoEditProgName);
}

TEST_F(LogoWindow, theMainWindowPutsTheChosenLogoOnTheSlotAtThumbnailSize)
{
    auto form = open();
    // Copied as a number before the menu action runs, since the slot itself is about to change.
    const float before = form->envelopes().slot(1).LogoWidth;
    context.settings.setFlag(ConfigFlag::ShowLogoInfo, false);
    // The handler is set up before the action is triggered, because the trigger does not return
    // until the modal window has closed.
    whenModal<TGetLogoForm>([this](TGetLogoForm *logo) {
        EXPECT_EQ(logo->windowTitle(), QStringLiteral("Select Logo for:  Business  Envelope"));
        logo->selectFile(logos + QStringLiteral("/wide.bmp"));
        logo->UseSelectedClick();
    });
    form->action(QStringLiteral("SelectNewLogo1"))->trigger();
    const TEnvelopeSettings &slot = form->envelopes().slot(1);
    EXPECT_EQ(slot.LogoFile, logos + QStringLiteral("/wide.bmp"));
    EXPECT_NE(slot.LogoWidth, before);
    EXPECT_EQ(form->view()->logoPanel()->size(), QSize(46, 23)) << "the panel takes the thumbnail size";
}

TEST_F(LogoWindow, aPictureThatCannotBeALogoIsRefusedWhereItIsChosen)
{
    // A 0-byte bitmap and a picture that claims 30000 x 30000 pixels.
    dir.write(QStringLiteral("pictures/empty.bmp"), QByteArray());
    // A BMP keeps its width at byte 18 and its height at byte 22 as 32-bit little-endian numbers.
    // Copying the int's own bytes relies on a little-endian machine. Unlike the PNG header, this
    // one has no checksum to renew.
    QByteArray huge = picture("BMP", {4, 4});
    const qint32 side = 30000;
    std::memcpy(huge.data() + 18, &side, 4);
    std::memcpy(huge.data() + 22, &side, 4);
    dir.write(QStringLiteral("pictures/huge.bmp"), huge);
    context.settings.setFlag(ConfigFlag::ShowLogoInfo, false);
    for (const char *name : {"/empty.bmp", "/huge.bmp", "/broken.bmp"}) {
        TGetLogoForm form(context, QStringLiteral("t"), QString());
        form.show();
        form.selectFile(logos + QLatin1String(name));
        form.UseSelectedClick();
        EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Logo")) << name;
        EXPECT_TRUE(dialogs.requests.last().text.startsWith(QStringLiteral("This picture cannot be used as a logo: ")))
            << name;
        // A refused picture must neither close the window nor leave a path behind, so both are
        // checked for each file.
        EXPECT_TRUE(form.isVisible()) << name << ": the window stays for another choice";
        EXPECT_TRUE(form.logoFile().isEmpty()) << name;
    }

    // The slot's logo keeps its size: nothing was chosen.
    auto main = open();
    const float width = main->envelopes().slot(1).LogoWidth;
    // The refusal keeps the window open, so the handler also has to cancel it; otherwise the
    // trigger below would not return.
    whenModal<TGetLogoForm>([this](TGetLogoForm *logo) {
        logo->selectFile(logos + QStringLiteral("/empty.bmp"));
        logo->UseSelectedClick();
        logo->CancelClick();
    });
    main->action(QStringLiteral("SelectNewLogo1"))->trigger();
    // Exact equality is right for these floats, because an unchanged value is compared with its
    // own copy and nothing is calculated.
    EXPECT_EQ(main->envelopes().slot(1).LogoWidth, width);
    EXPECT_GE(main->envelopes().slot(1).LogoWidth, 0.0f);
}

TEST_F(LogoWindow, picturesAreDecodedOnceAtThumbnailSizeAndTheChosenOneStandsOut)
{
    const QString wide = logos + QStringLiteral("/wide.bmp");
    // The cache belongs to the context and not to one window, so its decode count adds up over all
    // windows in this test.
    LogoThumbnailCache &cache = LogoThumbnailCache::shared(context);
    {
        TGetLogoForm form(context, QStringLiteral("t"), wide);
        form.show();
        waitForPictures(form);
        // The broken file counts too: four files mean four attempts, although only three give a
        // picture.
        EXPECT_EQ(cache.decodes(), 4);
        // The logo in force is marked; the others are not.
        for (QFrame *panel : form.thumbnails())
            EXPECT_EQ(panel->styleSheet().contains(QLatin1String("highlight")), panel->objectName() == wide)
                << panel->objectName().toStdString();
    }
    // A second window, and a rescan after a message, decode nothing again;
    // a picture changed since is decoded afresh.
    TGetLogoForm again(context, QStringLiteral("t"), QString());
    // The first window is gone by now, so an unchanged count shows that the results outlive it and
    // that the failed picture is not tried again either.
    again.show();
    waitForPictures(again);
    again.scan();
    waitForPictures(again);
    EXPECT_EQ(cache.decodes(), 4);
    dir.write(QStringLiteral("pictures/tall.PNG"), picture("PNG", {300, 100}, Qt::darkRed));
    QFile tall(logos + QStringLiteral("/tall.PNG"));
    ASSERT_TRUE(tall.open(QIODevice::ReadWrite));
    // The rewrite may fall within the same clock step as the first version, so the time is moved a
    // minute ahead to make the change certain to show. It is set after the new contents are
    // written, as writing would change it again.
    tall.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    tall.close();
    again.scan();
    waitForPictures(again);
    // Four earlier decodes plus one: the rescan decodes the changed file and takes the other three
    // results from the cache.
    EXPECT_EQ(cache.decodes(), 5);
    const QFrame *panel = *std::find_if(again.thumbnails().cbegin(), again.thumbnails().cend(),
                                        [](const QFrame *p) { return p->objectName().endsWith(QLatin1String("tall.PNG")); });
    ASSERT_NE(pictureOf(const_cast<QFrame *>(panel)), nullptr);
    // The new shape is 46 wide and 46 * 100 / 300, about 15, high, so an old 23 x 46 thumbnail
    // left in the cache could not pass.
    EXPECT_EQ(pictureOf(const_cast<QFrame *>(panel))->size(), logoThumbnailSize({300, 100}));

    // Without the cache, a photo is decoded straight to thumbnail size.
    EXPECT_EQ(decodeLogoThumbnail(logos + QStringLiteral("/photo.jpeg"))->size(), logoThumbnailSize({64, 48}));
    // A file that cannot be decoded gives no image at all, so callers must test the result before
    // using it.
    EXPECT_FALSE(decodeLogoThumbnail(logos + QStringLiteral("/broken.bmp")));
}
