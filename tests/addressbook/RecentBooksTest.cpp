/*
 * Checks the list of recently used address books, first alone in memory, then through its file,
 * and last through the reopen menu of the address book window. A path enters by add or by opening
 * a book and moves to the top, and the list holds ten at most. It is saved one path to a line and
 * comes back in the same order. The window test closes its first window before it reads the file,
 * then opens a second one to see the list return.
 */
#include "addressbook/AddressBookFile.h"
#include "addressbook/RecentBooks.h"
#include "addressbook/ui/NoDBFform.h"
#include "support/AddressFixtures.h"
#include "support/MainWindowFixture.h"
#include "support/QtValuePrinting.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

TEST(RecentBooks, theLatestGoesToTheTopOnceAndTheEleventhPushesTheOldestOut)
{
    RecentBooks recent;
    // The loop leaves B10 on top and B1 at the end. Adding B3 again moves it up without growing
    // the list, so NEW pushes out B1 and B2 is then last.
    for (int i = 1; i <= 10; ++i)
        recent.add(QStringLiteral("/books/B%1.ADD").arg(i));
    recent.add(QStringLiteral("/books/B3.ADD"));
    EXPECT_EQ(recent.paths().first(), QStringLiteral("/books/B3.ADD"));
    EXPECT_EQ(recent.paths().size(), 10) << "the same book is not kept twice";
    recent.add(QStringLiteral("/books/NEW.ADD"));
    EXPECT_EQ(recent.paths().size(), 10);
    EXPECT_EQ(recent.paths().last(), QStringLiteral("/books/B2.ADD")) << "B1 was the oldest";
    // Another letter case is another file on this system.
    recent.add(QStringLiteral("/books/b4.add"));
    // The lower-case path pushed out B2, which leaves B4 in tenth place. Had the two been taken
    // for the same book, B4 would be gone.
    EXPECT_TRUE(recent.paths().contains(QStringLiteral("/books/B4.ADD")));
}

TEST(RecentBooks, theFileKeepsTheListAndAMissingOrOddFileGivesWhatItHolds)
{
    TempFolder dir;
    RecentBooks recent;
    recent.add(QStringLiteral("/home/u/Bücher & Co/A.ADD"));
    recent.add(QStringLiteral("/home/u/B.ADD"));
    ASSERT_TRUE(recent.save(dir.path(QStringLiteral("MRU.MRU"))));
    RecentBooks back;
    back.load(dir.path(QStringLiteral("MRU.MRU")));
    EXPECT_EQ(back.paths(), recent.paths());

    // The object still holds two paths from the load before, so an empty result shows that a load
    // replaces the list even when there is no file.
    back.load(dir.path(QStringLiteral("none.MRU")));
    EXPECT_TRUE(back.paths().isEmpty());
    // Fourteen lines run from 0 to 11 and then repeat 0 and 1, with a blank line after each. The
    // first ten different paths stay, in file order.
    QByteArray many;
    for (int i = 0; i < 14; ++i)
        many += "/b/" + QByteArray::number(i % 12) + ".ADD\n\n";
    back.load(dir.write(QStringLiteral("many.MRU"), many));
    EXPECT_EQ(back.paths().size(), 10);
    EXPECT_EQ(back.paths().first(), QStringLiteral("/b/0.ADD"));
    // Paths come back exactly as written: blanks kept, cases apart.
    back.load(dir.write(QStringLiteral("exact.MRU"), " /b/Club .ADD\r\n/b/club.add\r\n/b/CLUB.ADD\n"));
    EXPECT_EQ(back.paths(), (QStringList{" /b/Club .ADD", "/b/club.add", "/b/CLUB.ADD"}));
    EXPECT_FALSE(recent.save(dir.path(QStringLiteral("gone/MRU.MRU"))));
}

namespace {
using RecentBooksWindows = MainWindowFixture;
} // namespace

TEST_F(RecentBooksWindows, openedBooksAreOfferedAgainAndTheListOutlivesTheProgram)
{
    const QString club = folders.dataFile(QStringLiteral("CLUB.ADD"));
    writeAddressFile(club, {entry({"Mary Smith"})}, AddressCaptions::defaults().list());
    {
        auto form = open();
        TNoDBFform *book = form->addressBook();
        auto *reopen = book->findChild<QMenu *>(QStringLiteral("ReopenAddressBooks1"));
        ASSERT_NE(reopen, nullptr);
        EXPECT_FALSE(reopen->isEnabled()) << "nothing used yet";
        book->openBook(club);
        EXPECT_TRUE(reopen->isEnabled());
        QAction *first = book->findChild<QAction *>(QStringLiteral("Reopen1"));
        EXPECT_TRUE(first->isVisible());
        EXPECT_EQ(first->data().toString(), club);
        EXPECT_FALSE(book->findChild<QAction *>(QStringLiteral("Reopen2"))->isVisible());

        // Reopening another book and then the first brings it back to the top.
        book->openBook(folders.dataFile(QStringLiteral("DEFAULT.ADD")));
        // The menu entries are bound to places and not to books, so Reopen1 now stands for
        // DEFAULT.ADD and the order stays as it was. Reopen2 then opens CLUB.ADD and moves it back
        // to the top.
        first->trigger(); // DEFAULT.ADD is first now
        book->findChild<QAction *>(QStringLiteral("Reopen2"))->trigger();
        EXPECT_EQ(book->currentBook(), club);
        EXPECT_EQ(book->document().recent().paths().size(), 2);
        form->close();
    }
    EXPECT_TRUE(dir.read(QStringLiteral("Envelopia/MRU.MRU")).startsWith(club.toUtf8() + "\r\n"));
    auto again = open();
    EXPECT_EQ(again->addressBook()->document().recent().paths().value(0), club);
}
