// Boxes whose text is stored in 8-bit records refuse what those records
// cannot hold, whichever way the text comes in, and say what they refused.
#include "platform/ui/EightBitInput.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include "support/TypeText.h"
#include <functional>

using namespace envelopia;
using envelopia::test::typeText;

namespace {

const QString kTyped = QStringLiteral("Zoë Ω 東京");
const QString kKept = QStringLiteral("Zoë  ");

} // namespace

TEST(EightBitInput, everyKindOfBoxKeepsOutWhatTheFileCannotHoldAndSaysWhat)
{
    QLineEdit line;
    keepEightBit(&line);
    QComboBox combo;
    combo.setEditable(true);
    keepEightBit(&combo);
    EightBitTextEdit text;
    EightBitPlainTextEdit plain;

    struct Box {
        const char *name;
        QWidget *widget;
        std::function<QString()> content;
    };
    const Box boxes[] = {
        {"line edit", &line, [&] { return line.text(); }},
        {"combo box", combo.lineEdit(), [&] { return combo.currentText(); }},
        {"text edit", &text, [&] { return text.toPlainText(); }},
        {"plain text edit", &plain, [&] { return plain.toPlainText(); }},
    };
    for (const Box &box : boxes) {
        box.widget->show();
        typeText(box.widget, kTyped);
        EXPECT_EQ(box.content(), kKept) << box.name << ": typed";
        // Typed one key at a time, the last refused key is named.
        EXPECT_TRUE(lastEightBitRefusal(box.widget).startsWith(QStringLiteral("Left out: 京\n"))) << box.name;

        // Pasted text loses only the characters the file cannot hold.
        QApplication::clipboard()->setText(QStringLiteral("€1 – 😀ok"));
        QTest::keyClick(box.widget, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box.content(), kKept + QStringLiteral("€1 – ok")) << box.name << ": pasted";
        EXPECT_TRUE(lastEightBitRefusal(box.widget).startsWith(QStringLiteral("Left out: 😀"))) << box.name;
    }

    // A paste button hands the clipboard over as a paste would.
    text.clear();
    text.insertUserText(QStringLiteral("Ann Ω Lee"));
    EXPECT_EQ(text.toPlainText(), QStringLiteral("Ann  Lee"));
}

TEST(EightBitInput, textThatFitsIsTakenAsItIsAndNothingIsReported)
{
    QLineEdit line;
    keepEightBit(&line);
    EightBitTextEdit text;
    const QString western = QStringLiteral("Ærø Straße 5, “Café” – €");
    typeText(&line, western);
    typeText(&text, western);
    EXPECT_EQ(line.text(), western);
    EXPECT_EQ(text.toPlainText(), western);
    EXPECT_EQ(lastEightBitRefusal(&line), QString());
    EXPECT_EQ(lastEightBitRefusal(&text), QString());
}

TEST(EightBitInput, tabMovesOnAndAPastedTabBecomesABlank)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *address = new EightBitTextEdit;
    auto *notes = new EightBitPlainTextEdit;
    auto *next = new QLineEdit;
    for (QWidget *w : std::initializer_list<QWidget *>{address, notes, next})
        layout->addWidget(w);
    window.show();
    QApplication::setActiveWindow(&window);

    address->setFocus();
    QTest::keyClicks(address, QStringLiteral("555-1234"));
    QTest::keyClick(address, Qt::Key_Tab);
    EXPECT_EQ(address->toPlainText(), QStringLiteral("555-1234")) << "no tab character stored";
    EXPECT_TRUE(notes->hasFocus()) << "Tab went on to the next box";
    QTest::keyClick(notes, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());

    QApplication::clipboard()->setText(QStringLiteral("Ann Lee\t555-1234\nSpringfield"));
    address->clear();
    address->paste();
    EXPECT_EQ(address->toPlainText(), QStringLiteral("Ann Lee 555-1234\nSpringfield"));
    notes->clear();
    notes->paste();
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Ann Lee 555-1234\nSpringfield"));
    address->clear();
    address->insertUserText(QStringLiteral("a\tb"));
    EXPECT_EQ(address->toPlainText(), QStringLiteral("a b"));
}

TEST(EightBitInput, aSlotBoxTakesAnyScriptUntilItsBytesAreFull)
{
    // A book's boxes hold characters of any script, as many as the slot's.
    QLineEdit wide;
    keepSlotText(&wide, 10);
    typeText(&wide, QStringLiteral("Ωωωωωωωωωωω"));
    EXPECT_EQ(wide.text(), QStringLiteral("Ωωωωωωωωωω"));
    EXPECT_EQ(lastEightBitRefusal(&wide), slotFullMessage(10, TextForm::WideUtf8));

    // A slot of bytes (the earlier Unicode form) holds fewer of other scripts.
    QLineEdit line;
    keepSlotText(&line, 10, TextForm::Utf8);
    typeText(&line, QStringLiteral("Łódź"));
    EXPECT_EQ(line.text(), QStringLiteral("Łódź")) << "any script";
    EXPECT_EQ(lastEightBitRefusal(&line), QString());
    typeText(&line, QStringLiteral("Ωωω"));
    EXPECT_EQ(line.text(), QStringLiteral("ŁódźΩ")) << "seven bytes and a two-byte letter; the next is too many";
    EXPECT_EQ(lastEightBitRefusal(&line), slotFullMessage(10, TextForm::Utf8));

    // Western text counts one byte a letter; a paste in the middle keeps the
    // text after the caret and cuts what was pasted.
    line.setText(QStringLiteral("Zoë Ström"));
    line.setCursorPosition(4);
    QApplication::clipboard()->setText(QStringLiteral("Ωmega "));
    line.paste();
    EXPECT_EQ(line.text(), QStringLiteral("Zoë Ström")) << "no room left: the paste is cut away whole";
    line.setText(QStringLiteral("ab"));
    line.setCursorPosition(1);
    line.paste();
    EXPECT_EQ(line.text(), QStringLiteral("aΩmega b")) << "nine bytes fit";

    // The multi-line boxes of address books take any script too, a tab still a blank.
    EightBitTextEdit text;
    text.acceptAnyScript();
    text.insertUserText(QStringLiteral("Иван\tИванов"));
    EXPECT_EQ(text.toPlainText(), QStringLiteral("Иван Иванов"));
    EXPECT_EQ(lastEightBitRefusal(&text), QString());
}
