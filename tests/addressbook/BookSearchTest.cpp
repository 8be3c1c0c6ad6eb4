// Finding address books on disk: the walk, its worker thread, and the
// search window opening what it found.
#include "addressbook/AddressBookDocument.h"
#include "addressbook/BookSearch.h"
#include "addressbook/ui/FileSearcherForm.h"
#include "support/AddressFixtures.h"
#include "support/ContextFixture.h"
#include "support/Screenshots.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// Each test begins with a one-entry CURRENT.ADD that the settings name as the current book.
// Searches run in separate trees below the test folder, so a test can tell whether opening, or
// refusing, a found book changed the current one.
class BookSearchTest : public ContextFixture {
protected:
    BookSearchTest()
    {
        QDir().mkpath(folders.dataFolder);
        current = folders.dataFile(QStringLiteral("CURRENT.ADD"));
        writeAddressFile(current, {entry({"Current Friend"})}, AddressCaptions::defaults().list());
        context.settings = AppConfig::defaults(folders.dataFolder);
        context.settings.addressFileName = current;
    }
    // Makes the parent folders first, so callers can name a deeply nested book in one step.
    static void book(const QString &path, const QList<AddressRecord> &entries)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        writeAddressFile(path, entries, {});
    }
    // A small disk: two books in different letter cases, a 5-byte "book", a
    // folder named like a book, other files, and a link back to the top.
    QString smallDisk()
    {
        // A full walk of this tree gives three matches (Club.Add, FAMILY.ADD and tiny.add) and
        // enters four folders. Several tests rely on these counts, so anything added here changes
        // their expected numbers.
        const QString root = dir.path(QStringLiteral("disk"));
        book(root + QStringLiteral("/Club.Add"), {entry({"Mary Smith"})});
        book(root + QStringLiteral("/old/deeper/FAMILY.ADD"), {entry({"Ann Lee"}), entry({"Bob Brown"})});
        dir.write(QStringLiteral("disk/old/tiny.add"), "12345");
        QDir().mkpath(root + QStringLiteral("/x.ADD"));
        dir.write(QStringLiteral("disk/notes.txt"), "not a book");
        dir.write(QStringLiteral("disk/old/book.add.txt"), "not a book either");
        // The link sits in old and points at the top, so a walk that followed it would go round
        // through old/loop/old/loop without reaching an end.
        EXPECT_TRUE(QFile::link(root, root + QStringLiteral("/old/loop")));
        return root;
    }
    // Many folders, one book in each of the last.
    QString largeTree(int folders)
    {
        // Folder i becomes i / 100 with i % 100 below it: number 250 is large/2/50. With 300 that
        // makes 300 inner folders under 3 parents, with 20000 it makes 20000 under 200. Only
        // folders are created; a test that needs books adds them itself.
        const QString root = dir.path(QStringLiteral("large"));
        for (int i = 0; i < folders; ++i)
            QDir().mkpath(root + QStringLiteral("/%1/%2").arg(i / 100).arg(i % 100));
        return root;
    }
    // The order in which a directory lists its entries is not fixed, so both sides of a comparison
    // are sorted first.
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }
    // Events keep running during the wait, which lets results from the worker reach the window.
    // The extra processEvents handles what is still queued once the search no longer counts as
    // running, so the rows and labels are final afterwards.
    static void waitUntilEnded(const TFileSearcherForm &form)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form.searching(); }, 60000));
        QCoreApplication::processEvents();
    }
    static QStringList rows(const TFileSearcherForm &form)
    {
        QStringList out;
        for (int i = 0; i < form.results()->count(); ++i)
            out << form.results()->item(i)->text();
        return out;
    }

    QString current;
};

} // namespace

TEST_F(BookSearchTest, theWalkFindsBooksInAnyCaseAndNeverFollowsALinkLoop)
{
    const QString root = smallDisk();
    // Nothing sets this flag here, so the walk can end only by running out of folders or by
    // reaching the capacity of 100, far above the three books present.
    std::atomic_bool abort{false};
    QStringList found;
    QStringList folders;
    const BookSearchEnd end = walkForBooks(
        root, abort, {[&](const QString &f) { folders << f; }, [&](const QString &p) { found << p; }}, 100);
    EXPECT_EQ(end, BookSearchEnd::Complete);
    EXPECT_EQ(sorted(found), sorted({root + "/Club.Add", root + "/old/deeper/FAMILY.ADD", root + "/old/tiny.add"}))
        << "a folder named x.ADD and book.add.txt are not books";
    EXPECT_EQ(folders.first(), root) << "the start folder is searched first";
    EXPECT_EQ(folders.size(), 4) << "disk, old, deeper, x.ADD; the loop is not entered";
    EXPECT_FALSE(folders.contains(root + "/old/loop"));
    // A folder's own files come before those of its subfolders.
    EXPECT_EQ(found.first(), root + "/Club.Add");
}

TEST_F(BookSearchTest, theWalkStopsRightAfterTheAbortAndAtTheListsCapacity)
{
    const QString root = largeTree(300);
    std::atomic_bool abort{false};
    int entered = 0;
    // The flag is raised from within the callback for the tenth folder. The count stays at exactly
    // 10 only if the walk looks at the flag before it enters another folder; the tree holds over
    // 300, so it cannot run out by itself at that point.
    const BookSearchEnd end = walkForBooks(root, abort, {[&](const QString &) {
                                                             if (++entered == 10)
                                                                 abort = true;
                                                         },
                                                         {}},
                                           100);
    EXPECT_EQ(end, BookSearchEnd::Aborted);
    EXPECT_EQ(entered, 10) << "no folder is entered after the request";

    const QString disk = smallDisk();
    // The flag is shared with the walk above and still set; left so, the next walk would end as
    // Aborted instead of reaching its limit.
    abort = false;
    QStringList found;
    // Three books are there and the capacity is 2, so the walk must stop at the third and report
    // only the first two. Leaving the first callback empty also shows that a caller may skip the
    // news it doesn't need.
    EXPECT_EQ(walkForBooks(disk, abort, {{}, [&](const QString &p) { found << p; }}, 2), BookSearchEnd::TooMany);
    EXPECT_EQ(found.size(), 2);
}

TEST_F(BookSearchTest, unreadableFoldersAndTheKernelsFileSystemsArePassedOver)
{
    const QString root = smallDisk();
    book(root + QStringLiteral("/locked/HIDDEN.ADD"), {entry({"Secret"})});
    // Without any permission an ordinary user cannot list the folder. The walk has to pass over it
    // and still end as Complete.
    QFile::setPermissions(root + QStringLiteral("/locked"), QFileDevice::Permissions());
    std::atomic_bool abort{false};
    QStringList found;
    EXPECT_EQ(walkForBooks(root, abort, {{}, [&](const QString &p) { found << p; }}, 100), BookSearchEnd::Complete);
    // Root reads folders whatever their permission bits say and may find the hidden book, so the
    // check holds only for other users.
    if (getuid() != 0) {
        EXPECT_FALSE(found.contains(root + QStringLiteral("/locked/HIDDEN.ADD")));
    }
    // The owner's rights are given back because an ordinary user could not otherwise list the
    // folder or delete the book in it when the tree is cleaned up.
    QFile::setPermissions(root + QStringLiteral("/locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                QFileDevice::ExeOwner);

    // Started at the kernel's own views, the walk enters nothing.
    for (const char *virtualRoot : {"/proc", "/sys", "/dev/"}) {
        // A new list for each start, so a folder entered under one root is not blamed on the next.
        // The slash at the end of /dev/ covers a start path written that way.
        QStringList entered;
        EXPECT_EQ(walkForBooks(QString::fromLatin1(virtualRoot), abort, {[&](const QString &f) { entered << f; }, {}}, 100),
                  BookSearchEnd::Complete);
        EXPECT_TRUE(entered.isEmpty()) << virtualRoot;
    }
}

TEST_F(BookSearchTest, aCancelledSearchOfALargeTreeEndsAborted)
{
    const QString root = largeTree(20000);
    BookSearch search;
    QSignalSpy ended(&search, &BookSearch::finished);
    QStringList folders;
    // Cancels at the first folder reported. Further folders may still be delivered, each calling
    // cancel again, so a repeated cancel must do no harm; the test asks only that fewer than 20000
    // arrive.
    const auto cancelling = QObject::connect(&search, &BookSearch::folderEntered, [&](const QString &folder) {
        folders << folder;
        search.cancel();
    });
    search.start(root);
    ASSERT_TRUE(ended.wait(60000));
    EXPECT_EQ(ended.first().first().value<BookSearchEnd>(), BookSearchEnd::Aborted);
    EXPECT_FALSE(search.running());
    EXPECT_LT(folders.size(), 20000);
    // Without this, the walks below would be cancelled at their first folder too.
    QObject::disconnect(cancelling);

    // Closing during a walk: the worker is stopped and waited for, and no
    // late delivery reaches a new walk.
    search.start(root);
    search.stopAndWait();
    EXPECT_FALSE(search.running());
    // Whatever the stopped walk reported is dropped here, so the single finished signal counted
    // below belongs to the new walk.
    ended.clear();
    const QString disk = smallDisk();
    QStringList found;
    QObject::connect(&search, &BookSearch::found, [&](const QStringList &paths) { found << paths; });
    search.start(disk);
    ASSERT_TRUE(ended.wait(60000));
    // A late signal from the stopped walk would make this two, and a late path would break the
    // count of three or the check that each path lies below disk.
    EXPECT_EQ(ended.size(), 1);
    EXPECT_EQ(found.size(), 3);
    for (const QString &path : found)
        EXPECT_TRUE(path.startsWith(disk)) << qPrintable(path);
}

TEST_F(BookSearchTest, theWindowListsWhatItFoundAndRefusesWhatIsNoBook)
{
    const QString root = smallDisk();
    AddressBookDocument document(context);
    document.read();
    TFileSearcherForm form(context, document);
    form.show();
    // The label is checked straight after this call, before any events are processed, so the
    // window has to show the running state as part of starting the search.
    form.searchFrom(root);
    EXPECT_EQ(form.actionLine()->text(), QStringLiteral("Searching Folder"));
    waitUntilEnded(form);
    form.resize(620, 360);
    keepScreenshot(form.grab().toImage(), "file-search-done.png");
    EXPECT_EQ(form.actionLine()->text(), QStringLiteral("Search Complete"));
    EXPECT_EQ(rows(form).size(), 3);
    EXPECT_TRUE(form.openButton()->isEnabled());

    form.OpenSelectedClick();
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("/ No Address Book file selected"));
    const QString tiny = root + QStringLiteral("/old/tiny.add");
    // The row is looked up by its text because the order of the results is not fixed. The cast is
    // there since indexOf gives a wider type than setCurrentRow takes.
    form.results()->setCurrentRow(int(rows(form).indexOf(tiny)));
    form.OpenSelectedClick();
    EXPECT_EQ(dialogs.messages().last(),
              QStringLiteral("Invalid file/") + tiny + QStringLiteral("\n is corrupted or not an Envelopia Address Book"));
    // The file disappears after it was listed. Its row is still there to be selected, so opening
    // has to look at the disk again instead of relying on the search.
    QFile::remove(root + QStringLiteral("/Club.Add"));
    form.results()->setCurrentRow(int(rows(form).indexOf(root + QStringLiteral("/Club.Add"))));
    form.OpenSelectedClick();
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("File doesn't exist/") + root +
                                             QStringLiteral("/Club.Add doesn't exist"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(document.fileName(), current) << "nothing refused changes the current book";
    EXPECT_EQ(document.list().count(), 1);
}

TEST_F(BookSearchTest, openingAFoundBookMakesItCurrentWritableAndRemembered)
{
    const QString root = smallDisk();
    const QString family = root + QStringLiteral("/old/deeper/FAMILY.ADD");
    // The book starts read-only, so the write permission found further down can only come from
    // opening it.
    QFile::setPermissions(family, QFileDevice::ReadOwner);
    AddressBookDocument document(context);
    document.read();
    TFileSearcherForm form(context, document);
    QSignalSpy opened(&form, &TFileSearcherForm::bookOpened);
    form.show();
    form.searchFrom(root);
    waitUntilEnded(form);
    form.results()->setCurrentRow(int(rows(form).indexOf(family)));
    form.OpenSelectedClick();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(form.result(), QDialog::Accepted) << "the window closes";
    EXPECT_EQ(document.fileName(), family);
    EXPECT_EQ(document.list().count(), 2);
    EXPECT_TRUE(QFileInfo(family).permissions().testFlag(QFileDevice::WriteOwner));
    EXPECT_EQ(document.recent().paths().value(0), family);
    // Reading into fresh defaults shows that the book and its folder reached the stored
    // configuration, and not only the settings in memory.
    AppConfig stored = AppConfig::defaults(folders.dataFolder);
    context.config.read(stored);
    EXPECT_EQ(stored.addressFileName, family);
    EXPECT_EQ(stored.openBookDir, root + QStringLiteral("/old/deeper/"));
}

TEST_F(BookSearchTest, nothingFoundABadStartAndAFullListAreSaid)
{
    const QString empty = dir.path(QStringLiteral("empty"));
    QDir().mkpath(empty);
    AddressBookDocument document(context);
    TFileSearcherForm form(context, document);
    form.show();
    form.searchFrom(empty);
    waitUntilEnded(form);
    // The notice takes up a row of its own, so one row in the list does not mean that one book was
    // found.
    EXPECT_EQ(rows(form), QStringList{QStringLiteral("No matching files found")});
    EXPECT_FALSE(form.openButton()->isEnabled());
    // Selecting the notice must count as selecting nothing; otherwise its text would be taken for
    // the path of a book.
    form.results()->setCurrentRow(0);
    form.OpenSelectedClick();
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("/ No Address Book file selected"));

    // A start folder that is gone: said, then the current folder is searched.
    const QString previous = QDir::currentPath();
    // The search falls back to the current folder, so that is made the empty one; this keeps the
    // walk short and its result known. The current folder belongs to the whole process, so it is
    // put back for the tests that follow, but only after the search has ended.
    QDir::setCurrent(empty);
    form.searchFrom(dir.path(QStringLiteral("gone")));
    waitUntilEnded(form);
    QDir::setCurrent(previous);
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Drive is invalid/Drive is invalid or unavailable."));
    EXPECT_EQ(form.actionLine()->text(), QStringLiteral("Search Complete"));

    // With room for one row and three books on the disk, the second find goes over the limit. The
    // search then ends as aborted, and the one row already listed can still be opened.
    form.setCapacity(1);
    form.searchFrom(smallDisk());
    waitUntilEnded(form);
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("too many files/Number of files exceeds list box capacity."));
    EXPECT_EQ(form.actionLine()->text(), QStringLiteral("Searching Aborted"));
    EXPECT_EQ(rows(form).size(), 1) << "what was found stays";
    EXPECT_TRUE(form.openButton()->isEnabled());
}

TEST_F(BookSearchTest, theWindowDuringASearchAndClosedInTheMiddle)
{
    const QString root = largeTree(20000);
    // One book goes into the first inner folder of each parent, such as large/7/0/BOOK7.ADD. Finds
    // are thus spread over the whole walk, and the first row arrives long before the end.
    for (int i = 0; i < 200; ++i)
        book(root + QStringLiteral("/%1/0/BOOK%1.ADD").arg(i), {entry({"First"})});
    AddressBookDocument document(context);
    auto form = std::make_unique<TFileSearcherForm>(context, document);
    form->show();
    bool shot = false;
    // The first new row is the sign that the search is under way, with no need for a guess at
    // timing. The form is given as the context object, so the connection ends together with it.
    QObject::connect(form->results()->model(), &QAbstractItemModel::rowsInserted, form.get(), [&] {
        // More rows may arrive after the first, or once the search is over. The checks must run
        // once, while it is still going.
        if (shot || !form->searching())
            return;
        shot = true;
        keepScreenshot(form->grab().toImage(), "file-search-running.png");
        EXPECT_EQ(form->actionLine()->text(), QStringLiteral("Searching Folder"));
        EXPECT_TRUE(form->folderLine()->text().startsWith(root));
        form->reject(); // closing stops the walk
    });
    form->searchFrom(root);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->searching(); }, 60000));
    // The checks above sit in a callback; had no row come in during the search, they would have
    // been skipped without a sign, and this line shows they ran.
    EXPECT_TRUE(shot);
    EXPECT_EQ(form->actionLine()->text(), QStringLiteral("Searching Aborted"));
    form.reset(); // nothing left running to outlive the window
}
