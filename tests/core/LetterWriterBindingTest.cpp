// Binding the letter writer library: which file is chosen, what crosses in
// the record, and the main window's letter commands.
#include "addressbook/AddressBookFile.h"
#include "addressbook/ui/NoDBFform.h"
#include "core/LetterWriterBinding.h"
#include "envelope/ui/EnvelopeView.h"
#include "envelope/ui/MainForm.h"
#include "support/AddressFixtures.h"
#include "support/MainWindowFixture.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTextEdit>
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

// A program folder holding the named fake libraries under their names.
QString programFolderWith(const TempFolder &dir, const QStringList &libraries, const QString &quillworksFrom = {})
{
    // The folder is made even when no library is asked for, so the case with no files still loads
    // from a folder that exists.
    const QString folder = dir.path(QStringLiteral("program"));
    QDir().mkpath(folder);
    for (const QString &library : libraries) {
        // quillworksFrom changes only the source of the copy, not the name it gets. Given
        // kPenwrightLibrary, it puts the Penwright fake under the Quillworks name, which makes a
        // file that is found but lacks the entry expected of it.
        const QString from = library == QLatin1String(kQuillworksLibrary) && !quillworksFrom.isEmpty()
                                 ? quillworksFrom
                                 : library;
        EXPECT_TRUE(QFile::copy(QStringLiteral(ENVELOPIA_FAKES_DIR) + from, folder + u'/' + library)) << qPrintable(from);
    }
    // The trailing slash is part of the result: callers hand the string on unchanged as a program
    // folder.
    return folder + u'/';
}

QStringList logged(const QString &log)
{
    QFile file(log);
    // A log that was never written reads as an empty list, and value(i) on it gives an empty
    // string, so the checks fail plainly instead of reading out of range.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Skipping empty parts does not shift the line numbers the tests rely on: a blank field is
    // still logged with its label, as in "return=".
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

TEST(LetterWriterBinding, theFullerLibraryIsPreferredWithoutFallingBack)
{
    struct Case { QStringList files; QString quillworksFrom; bool loaded; const char *chosen; };
    // Each row gives the files present, the source of the Quillworks copy, whether loading
    // succeeds and which library is named. With no file at all the Penwright name is still the one
    // reported.
    const Case cases[] = {
        {{}, {}, false, kPenwrightLibrary},
        {{kPenwrightLibrary}, {}, true, kPenwrightLibrary},
        {{kPenwrightLibrary, kQuillworksLibrary}, {}, true, kQuillworksLibrary},
        // A fuller library without its entry: no letters, the other is not tried.
        {{kPenwrightLibrary, kQuillworksLibrary}, QString::fromLatin1(kPenwrightLibrary), false, kQuillworksLibrary},
    };
    for (const Case &c : cases) {
        TempFolder dir;
        LetterWriterBinding binding;
        binding.load(programFolderWith(dir, c.files, c.quillworksFrom));
        EXPECT_EQ(binding.loaded(), c.loaded) << c.files.join(u' ').toStdString();
        EXPECT_TRUE(binding.chosenLibrary().endsWith(QLatin1String(c.chosen)));
        // An empty request is enough here: run() must succeed exactly when a library was loaded,
        // and must return false, not crash, when none was.
        EXPECT_EQ(binding.run({}), c.loaded);
    }
}

TEST(LetterWriterBinding, theRecordCarriesFiveReturnAndTenDeliveryLines)
{
    TempFolder dir;
    const QString log = dir.path(QStringLiteral("letter.log"));
    // The variable tells the fake library where to write what it receives, so it is set before the
    // library is loaded and run.
    qputenv("ENVELOPIA_FAKE_LETTER_LOG", log.toLocal8Bit());
    LetterWriterBinding binding;
    binding.load(programFolderWith(dir, {kPenwrightLibrary}));
    ASSERT_TRUE(binding.loaded());
    LetterRequest request;
    // Seven return lines and twelve delivery lines are each two more than the record holds, so the
    // surplus has to be dropped.
    for (int i = 1; i <= 7; ++i)
        request.returnLines << QStringLiteral("R%1").arg(i);
    for (int i = 1; i <= 12; ++i)
        request.deliveryLines << QStringLiteral("D%1").arg(i);
    request.deliveryLines[0] = QStringLiteral("Zoë Ångström");
    request.text = QStringLiteral("zoe@example.org");
    ASSERT_TRUE(binding.run(request));
    const QStringList lines = logged(log);
    EXPECT_EQ(lines.value(0), QStringLiteral("entry=RunPenwright"));
    EXPECT_EQ(lines.value(5), QStringLiteral("return=R5"));
    // This line also shows that R6 and R7 were cut: a sixth return line would have pushed the
    // first delivery line down to 7.
    EXPECT_EQ(lines.value(6), QStringLiteral("delivery=Zoë Ångström")) << "UTF-8 text";
    EXPECT_EQ(lines.value(15), QStringLiteral("further=D10"));
    EXPECT_FALSE(lines.join(u' ').contains(QStringLiteral("D11")));
    EXPECT_EQ(lines.value(16), QStringLiteral("mode=0"));
    EXPECT_EQ(lines.value(17), QStringLiteral("text=zoe@example.org"));
    qunsetenv("ENVELOPIA_FAKE_LETTER_LOG");
}

namespace {

class LetterCommands : public MainWindowFixture {
protected:
    LetterCommands() { log = dir.path(QStringLiteral("letter.log")); }
    // Done in the destructor so that the variable is cleared even when an assertion ends the test
    // early, and later tests do not write to this log.
    ~LetterCommands() override { qunsetenv("ENVELOPIA_FAKE_LETTER_LOG"); }
    QString log;
};

} // namespace

TEST_F(LetterCommands, writeLetterPassesTheEnvelopesAddressesAndTheEntrysEmail)
{
    qputenv("ENVELOPIA_FAKE_LETTER_LOG", log.toLocal8Bit());
    const QString book = folders.dataFile(QStringLiteral("CLUB.ADD"));
    // The e-mail address is in the book's entry only. It is not typed into the envelope below, so
    // finding it in the log proves it came from the selected row.
    writeAddressFile(book, {entry({"Mary Smith", "1 Elm", "", "", "", "555-0101", "mary@example.org"})},
                     AddressCaptions::defaults().list());
    writeConfig("[ADDRESS FILE]\nAddress File Name=" + book.toUtf8() + "\n");
    // Both copies of the program folder are set before the window opens, because the window looks
    // for the library on its own afterwards.
    folders.programFolder = programFolderWith(dir, {kPenwrightLibrary});
    context.folders.programFolder = folders.programFolder;
    auto form = open();
    EXPECT_FALSE(form->letterWriter().loaded()) << "not needed to show the window";
    // Loading is put off until the event loop runs, so the test has to wait for it; clicking at
    // once could find no library.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->letterWriter().loaded(); }))
        << "loaded once the window has painted";
    form->addressBook()->selectRow(0);
    form->view()->addressMemo()->setPlainText(QStringLiteral("Mary Smith\n1 Elm"));
    form->findChild<QCheckBox *>(QStringLiteral("cbUsingReturn"))->setChecked(false);
    form->findChild<QPushButton *>(QStringLiteral("WriteCMD"))->click();
    const QStringList lines = logged(log);
    EXPECT_EQ(lines.value(1), QStringLiteral("return=")) << "the return address is not used";
    EXPECT_EQ(lines.value(6), QStringLiteral("delivery=Mary Smith"));
    EXPECT_EQ(lines.value(17), QStringLiteral("text=mary@example.org"));

    // The first letter's log is removed so that the lines read next can only come from the drop.
    QFile::remove(log);
    form->handleDroppedFiles({dir.path(QStringLiteral("letter.rtf"))});
    // A dropped letter file goes through the same record with mode 2, and the text field then
    // carries the file's path instead of an e-mail address.
    EXPECT_EQ(logged(log).value(16), QStringLiteral("mode=2"));
    EXPECT_EQ(logged(log).value(17), QStringLiteral("text=") + dir.path(QStringLiteral("letter.rtf")));
}

TEST_F(LetterCommands, withoutALetterWriterTheMessageSaysWhatIsMissing)
{
    folders.programFolder = dir.path(QStringLiteral("empty/"));
    context.folders.programFolder = folders.programFolder;
    auto form = open();
    // Gives the delayed load its turn, so that loaded() is false because nothing was found and not
    // because nothing was tried yet.
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->letterWriter().loaded());
    form->findChild<QPushButton *>(QStringLiteral("WriteCMD"))->click();
    // The scripted dialogs record a message as its title, a slash and its text.
    EXPECT_EQ(dialogs.messages().last(),
              QStringLiteral("libpenwright.so or libquillworks.so/Either libpenwright.so or libquillworks.so must be "
                             "in the Envelopia program folder in order to write letters."));
}
