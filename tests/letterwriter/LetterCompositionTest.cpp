/*
 * Checks how a letter is put together from the record the main program passes, and how the letter
 * window opens with it. The first tests call the composition code on a plain QTextDocument and
 * compare it paragraph by paragraph. The LetterEntry tests go through runLetterWriter(), where the
 * record's mode decides between a composed letter, an empty editor and a file to open. At most one
 * letter window is expected at a time, so a test that runs the entry repeatedly deletes each form
 * before making the next, unless reuse is what it checks.
 */
#include "letterwriter/LetterComposition.h"
#include "letterwriter/ui/LetterWriterEntry.h"
#include "letterwriter/ui/MemoEditor.h"
#include "letterwriter/ui/MemoForm.h"
#include "letterwriter/MemoFixture.h"
#include "support/Screenshots.h"

#include <QTextBlock>
#include <QTextDocument>

namespace envelopia::test {
namespace {

// What a test compares of one paragraph; flat values make a failed comparison easy to read.
struct Paragraph {
    QString text;
    QString family;
    double size;
    bool bold;
};

// Flattens a document into one entry per block. The format is that of the block's first fragment,
// so a change of font later in the same paragraph does not show here.
QList<Paragraph> paragraphs(const QTextDocument &document)
{
    QList<Paragraph> out;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        // An empty paragraph's attributes are its paragraph mark's.
        const QTextCharFormat f = b.text().isEmpty() ? b.charFormat() : b.begin().fragment().charFormat();
        out.append({b.text(), f.fontFamilies().toStringList().value(0), f.fontPointSize(), f.fontWeight() >= QFont::Bold});
    }
    return out;
}

// A record as the main program fills it, with strings that outlive it.
struct Record {
    // Owns the bytes that the record's pointers refer to. The list may move its elements as it
    // grows, but each QByteArray's characters stay where they are on the heap, so pointers handed
    // out earlier by keep() remain valid as long as the Record lives.
    QList<QByteArray> strings;
    TInterFaceRec record{};
    const char *keep(const QString &text)
    {
        strings.append(text.toUtf8());
        return strings.last().constData();
    }
};

TEST(LetterComposition, NewLetterHasTheAddressesTheDateAndRoomToWrite)
{
    QTextDocument document;
    LetterAddresses addresses;
    // The empty line between A and B must leave no gap: the expected paragraphs have B directly
    // after A.
    addresses.returnLines = {QStringLiteral("A"), QString(), QStringLiteral("B"), QString(), QString()};
    addresses.deliveryLines = {QStringLiteral("C"), QStringLiteral("D"), QString(), QString(), QString()};
    // The last two values are bold and italic. Bold is off here so that the bold address and date
    // above can be told from the text in the start-up font.
    const StartupFont font{QStringLiteral("Courier New"), 11, false, true};
    composeNewLetter(document, addresses, font, QStringLiteral("Sunday, 13 December 2026"));

    const QList<Paragraph> got = paragraphs(document);
    const QString tnr = QStringLiteral("Times New Roman");
    const QString courier = QStringLiteral("Courier New");
    const QList<Paragraph> expected = {
        {QStringLiteral("A"), tnr, 12, true},
        {QStringLiteral("B"), tnr, 12, true},
        {QStringLiteral("Sunday, 13 December 2026"), tnr, 12, true},
        {QString(), tnr, 12, true},          // the paragraph end after the date
        {QString(), courier, 11, false},     // the empty paragraph in the start-up font
        {QStringLiteral("C"), courier, 11, false},
        {QStringLiteral("D"), courier, 11, false},
        {QString(), courier, 11, false},     // two paragraph ends
        {QString(), courier, 11, false},
        {QString(), courier, 11, false},     // where the writer starts
    };
    // A differing count ends the test here, before the loop could index past the end of the
    // shorter list.
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].text, expected[i].text);
        EXPECT_EQ(got[i].family, expected[i].family);
        EXPECT_EQ(got[i].size, expected[i].size);
        EXPECT_EQ(got[i].bold, expected[i].bold);
    }
    // The italic start-up font is the delivery address's.
    EXPECT_TRUE(document.findBlockByNumber(5).begin().fragment().charFormat().fontItalic());
    // Composing must not count as an edit by the writer.
    EXPECT_FALSE(document.isModified());
}

TEST(LetterComposition, RecordLinesAreCutToFortyCharactersAndTheAddressIsForNewLettersOnly)
{
    Record r;
    const QString long45 = QStringLiteral("123456789012345678901234567890123456789012345");
    // 45 characters go in and the first 40 are expected back.
    r.record.deliveryLines[0] = r.keep(long45);
    r.record.returnLines[4] = r.keep(QStringLiteral("Last return line"));
    r.record.text = r.keep(QStringLiteral("anna@example.org"));
    r.record.mode = LETTER_NEW;
    LetterAddresses a = LetterAddresses::fromRecord(r.record);
    EXPECT_EQ(a.deliveryLines[0], long45.left(40));
    EXPECT_EQ(a.returnLines[4], QStringLiteral("Last return line"));
    EXPECT_EQ(a.email, QStringLiteral("anna@example.org"));
    // In this mode the text field holds the path of the file to open, so it must not be taken for
    // an e-mail address.
    r.record.mode = LETTER_OPEN_FILE;
    EXPECT_TRUE(LetterAddresses::fromRecord(r.record).email.isEmpty());
}

// Runs the letter writer's entry point with a form built from the fixture's context and removes
// whatever window a test leaves open.
class LetterEntry : public MemoFixture {
protected:
    void TearDown() override
    {
        // The form goes before the fixture's own TearDown(), because it was built from the
        // fixture's context. It is deleted directly, so deletion on close is switched off first.
        if (MemoForm *open = letterWindow()) {
            open->setAttribute(Qt::WA_DeleteOnClose, false);
            delete open;
        }
        MemoFixture::TearDown();
    }
    MemoForm *run(const TInterFaceRec &record)
    {
        // The entry gets a function that makes a form rather than a form, since a call that finds
        // a window already open may return that one instead.
        return runLetterWriter(&record, [this] { return new MemoForm(context()); }, dialogs);
    }
};

TEST_F(LetterEntry, ModeZeroComposesTheLetterAndKeepsTheEMailAddress)
{
    Record r;
    r.record.returnLines[0] = r.keep(QStringLiteral("Sender"));
    // 47 digits, so the cut at 40 shows in the text: the paragraph must hold exactly the first 40
    // between its line ends.
    r.record.deliveryLines[0] = r.keep(QStringLiteral("12345678901234567890123456789012345678901234567"));
    r.record.text = r.keep(QStringLiteral("to@example.org"));
    MemoForm *form = run(r.record);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->addresses().email, QStringLiteral("to@example.org"));
    const QString text = form->editor().toPlainText();
    // One return line is filled and the date follows it directly, so the unused lines add no empty
    // paragraphs.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Sender\n") + longDateText(QDate::currentDate())));
    EXPECT_TRUE(text.contains(QStringLiteral("\n1234567890123456789012345678901234567890\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("1234567890123456789012345678901234567890123")));
    EXPECT_FALSE(form->editor().document()->isModified());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("        Envelopia Penwright"));
}

TEST_F(LetterEntry, TheWindowShowsTheComposedLetterAndAnInsertedPicture)
{
    Record r;
    r.record.returnLines[0] = r.keep(QStringLiteral("Ann Sender"));
    r.record.returnLines[1] = r.keep(QStringLiteral("1 Main Street"));
    r.record.returnLines[2] = r.keep(QStringLiteral("Springfield, IL 62704"));
    r.record.deliveryLines[0] = r.keep(QStringLiteral("Bob Receiver"));
    r.record.deliveryLines[1] = r.keep(QStringLiteral("22 Side Road"));
    r.record.deliveryLines[2] = r.keep(QStringLiteral("Shelbyville, IL 62565"));
    MemoForm *form = run(r.record);
    ASSERT_NE(form, nullptr);
    form->resize(725, 560);
    form->editor().insertPlainText(QStringLiteral("Dear Bob,\n\nThe logo for the club:  "));
    QImage logo(120, 60, QImage::Format_RGB32);
    logo.fill(qRgb(200, 30, 30));
    // BMP keeps the colour exactly, which the pixel count below relies on.
    ASSERT_TRUE(logo.save(data.path(QStringLiteral("logo.bmp"))));
    ASSERT_TRUE(form->insertPictureFile(data.path(QStringLiteral("logo.bmp"))));
    const QImage shot = form->grab().toImage();
    keepScreenshot(shot, "letter-window.png");
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            red += shot.pixel(x, y) == qRgb(200, 30, 30);
    // The picture has 120 * 60 = 7200 pixels; 90 percent, or 6480, must show in the exact colour,
    // which a picture shrunk to half its size would miss by far.
    EXPECT_GE(red, 120 * 60 * 9 / 10) << "the picture shows at its natural size";
}

TEST_F(LetterEntry, OtherModesOpenAnEmptyEditorOrTheNamedFile)
{
    Record r;
    r.record.deliveryLines[0] = r.keep(QStringLiteral("Not used"));
    r.record.mode = 1;
    MemoForm *form = run(r.record);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->editor().toPlainText().isEmpty());
    // The loop below must start without an open window.
    delete form;

    for (const QString &name : {QStringLiteral("Letter.RTF"), QStringLiteral("notes.TXT")}) {
        SCOPED_TRACE(qPrintable(name));
        // The upper-case endings check that the case of the name does not matter. Each file's
        // content and expected text are chosen by the same ending.
        const QString path = name.endsWith(u"RTF")
                                 ? data.write(name, "{\\rtf1\\ansi {\\b Dear} friend\\par}")
                                 : data.write(name, "Plain words\r\nSecond line\r\n");
        Record open;
        open.record.mode = LETTER_OPEN_FILE;
        open.record.text = open.keep(path);
        MemoForm *opened = run(open.record);
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(opened->editor().toPlainText().startsWith(name.endsWith(u"RTF") ? QStringLiteral("Dear friend")
                                                                                      : QStringLiteral("Plain words\nSecond line")));
        EXPECT_EQ(opened->windowTitle(), QStringLiteral("Envelopia Penwright          ") + path);
        delete opened;
    }
}

TEST_F(LetterEntry, AMissingFileOrAFolderLeavesTheWindowOpenAndEmpty)
{
    // The second path is the folder itself, which exists but cannot be read as a letter.
    for (const QString &path : {data.path(QStringLiteral("gone.rtf")), data.path()}) {
        Record r;
        r.record.mode = LETTER_OPEN_FILE;
        r.record.text = r.keep(path);
        MemoForm *form = run(r.record);
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->editor().toPlainText().isEmpty());
        delete form;
    }
    // One message for each path, in the order of the loop.
    ASSERT_EQ(dialogs.requests.size(), 2);
    EXPECT_TRUE(dialogs.requests[0].text.startsWith(QStringLiteral("File not found")));
    EXPECT_TRUE(dialogs.requests[1].text.contains(QStringLiteral("is a folder")));
}

TEST_F(LetterEntry, ASecondCallWhileMinimisedRestoresTheWindowAndKeepsItsText)
{
    Record first;
    first.record.deliveryLines[0] = first.keep(QStringLiteral("First recipient"));
    MemoForm *form = run(first.record);
    ASSERT_NE(form, nullptr);
    // textCursor() returns a copy, but inserting through it still changes the editor's document.
    form->editor().textCursor().insertText(QStringLiteral("typed"));
    const QString before = form->editor().toPlainText();
    form->showMinimized();
    ASSERT_TRUE(form->isMinimized());

    Record second;
    second.record.deliveryLines[0] = second.keep(QStringLiteral("Second recipient"));
    // The same form must come back, and the second record's address must be left unused.
    EXPECT_EQ(run(second.record), form);
    EXPECT_FALSE(form->isMinimized());
    EXPECT_EQ(form->editor().toPlainText(), before);
    EXPECT_EQ(form->addresses().deliveryLines[0], QStringLiteral("First recipient"));
}

TEST_F(LetterEntry, AWindowThatCannotBeMadeIsReported)
{
    Record r;
    // The return type is spelled out because a body that only throws would make the lambda return
    // void. The exception must end in a message and a null result, not reach the caller.
    EXPECT_EQ(runLetterWriter(&r.record, []() -> MemoForm * { throw std::runtime_error("no"); }, dialogs), nullptr);
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].text, QStringLiteral("error trying to create new TMemoForm"));
    EXPECT_EQ(letterWindow(), nullptr);
}

} // namespace
} // namespace envelopia::test
