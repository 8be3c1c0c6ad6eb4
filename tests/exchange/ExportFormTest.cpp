// The export window: the file chosen, the question, the file written whole,
// the count.
#include "addressbook/AddressBookFile.h"
#include "addressbook/SortList.h"
#include "exchange/ui/ExportForm.h"
#include "support/AddressFixtures.h"
#include "support/ContextFixture.h"
#include "support/Screenshots.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// Holds a book of two entries in memory. Its file name is set but nothing is saved under it here:
// the first test needs the name alone, from which CLUB.csv is proposed, and the second writes the
// file itself.
class ExportWindow : public ContextFixture {
protected:
    ExportWindow() : book(QString{})
    {
        book.fileName = dir.path(QStringLiteral("CLUB.ADD"));
        book.append(entry({"Mary Smith", "1212 Elm St"}));
        book.append(entry({"Bob Brown"}));
    }
    TSortList book;
};

} // namespace

TEST_F(ExportWindow, asksThenWritesEveryEntryAndCountsThem)
{
    TExportForm form(book, dialogs, help, QStringLiteral("US"), AddressCaptions::defaults().list());
    form.show();
    keepScreenshot(form.grab().toImage(), "export.png");
    const QString target = dir.path(QStringLiteral("club.txt"));
    dialogs.files << target;
    // The file and the answer are both queued before the click, because SelectFileClick asks for
    // them while it runs and returns when the export is done or given up.
    dialogs.answerWith({DialogAnswer::Cancel});
    form.SelectFileClick();
    EXPECT_EQ(dialogs.filesAsked.last().title, QStringLiteral("Select an export file name. "));
    EXPECT_EQ(dialogs.filesAsked.last().fileName, QStringLiteral("CLUB.csv")) << "comma-separated is proposed as .csv";
    EXPECT_EQ(dialogs.requests.last().text,
              QStringLiteral("Export current address file to \n") + target + QStringLiteral("\n in comma deliminated format?"));
    EXPECT_FALSE(QFile::exists(target)) << "Cancel writes nothing";

    // The same form is used again. The type changes the proposed name and suffix, while the file
    // actually picked keeps its .txt ending.
    form.setType(ExportType::Tab);
    dialogs.files << target;
    dialogs.answerWith({DialogAnswer::Yes});
    form.SelectFileClick();
    EXPECT_EQ(dialogs.filesAsked.last().fileName, QStringLiteral("CLUB.tsv"));
    EXPECT_EQ(dialogs.filesAsked.last().defaultSuffix, QStringLiteral("tsv"));
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Lines saved/2 Lines saved to ") + target);
    // Three line ends are one heading line plus the two entries, although the message counts 2
    // lines saved: the heading is not part of the count.
    EXPECT_EQ(dir.read(QStringLiteral("club.txt")).count('\n'), 3);
    EXPECT_TRUE(dir.read(QStringLiteral("club.txt")).startsWith("Line 1\tLine 2"));

    form.setVCard();
    dialogs.answerWith({DialogAnswer::Cancel});
    form.SelectFileClick();
    EXPECT_EQ(dialogs.filesAsked.last().fileName, QStringLiteral("CLUB.vcf"));
    EXPECT_TRUE(dialogs.filesAsked.last().filter.startsWith(QStringLiteral("vCard files")));
    // The click above serves to check the proposed name and filter. The writing is checked through
    // exportTo, which takes the path directly, and each of the two entries has to give one card.
    ASSERT_TRUE(form.exportTo(dir.path(QStringLiteral("club.vcf"))));
    EXPECT_EQ(dir.read(QStringLiteral("club.vcf")).count("BEGIN:VCARD"), 2);

    // A folder that is gone: the message, and no file.
    EXPECT_FALSE(form.exportTo(dir.path(QStringLiteral("gone/club.txt"))));
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Can't make file/Can't make ") + dir.path(QStringLiteral("gone/club.txt"))
                                              + QStringLiteral(": No such file or directory"));
}

TEST_F(ExportWindow, neverWritesOverAnAddressBookAndSaysWhenAFileIsReplaced)
{
    writeAddressFile(book.fileName, {entry({"Mary Smith"})}, AddressCaptions::defaults().list());
    const QByteArray stored = dir.read(QStringLiteral("CLUB.ADD"));
    const QString other = dir.path(QStringLiteral("OTHER.ADD"));
    // The copy has the same contents under another name, so comparing the target with the book's
    // own file name would not be enough to pass the loop below.
    QFile::copy(book.fileName, other);
    TExportForm form(book, dialogs, help, QStringLiteral("US"), AddressCaptions::defaults().list());
    for (const QString &target : {book.fileName, other}) {
        dialogs.files << target;
        // No answer is queued for these clicks: the refusal has to come as a message, in place of
        // the usual question.
        form.SelectFileClick();
        EXPECT_EQ(dialogs.requests.last().heading, QStringLiteral("Can't make file")) << target.toStdString();
    }
    EXPECT_EQ(dir.read(QStringLiteral("CLUB.ADD")), stored);
    EXPECT_FALSE(dialogs.filesAsked.last().confirmOverwrite) << "the export's own question says it";

    const QString text = dir.write(QStringLiteral("old.txt"), "old");
    dialogs.files << text;
    // The question itself carries the notice about the existing file, so Cancel here is the user's
    // way to keep it. The bytes are compared afterwards to show that the file was not emptied
    // before the question was asked.
    dialogs.answerWith({DialogAnswer::Cancel});
    form.SelectFileClick();
    EXPECT_TRUE(dialogs.requests.last().text.endsWith(QStringLiteral("old.txt exists and will be replaced.")));
    EXPECT_EQ(dir.read(QStringLiteral("old.txt")), QByteArray("old"));
}
