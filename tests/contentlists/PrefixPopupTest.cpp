/*
 * Drives the prefix list as a user would, with real key, mouse and focus events, and checks the
 * text of the address box under it and whether the list is still visible. Each test builds a fresh
 * box with the list already open, picks an entry by its text, sends an event and compares the two
 * results. The click mode given at construction decides whether a single click already inserts or
 * whether that takes a double click.
 */
#include "contentlists/ui/PrefixPopup.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace envelopia;

namespace {

const QString kAddress = QStringLiteral("Mary Smith\nAcme Co\n12 Elm St\nSpringfield");

// An address box with the prefix list over it, shown, the caret on `caretLine`.
struct PopupOverBox {
    explicit PopupOverBox(PrefixPopup::Click click, int caretLine = 0)
    {
        // The text has to be in place before the caret, because the block is looked up by number
        // in the filled document.
        box.setPlainText(kAddress);
        QTextCursor cursor(box.document()->findBlockByNumber(caretLine));
        box.setTextCursor(cursor);
        box.resize(300, 200);
        box.show();
        popup = new PrefixPopup(&box, click, &box);
        popup->setPrefixes({QStringLiteral("Mr"), QStringLiteral("Mrs"), QStringLiteral("Dr")});
        popup->showAt(QRect(4, 4, 130, 120));
    }
    void select(const QString &prefix)
    {
        popup->setCurrentItem(popup->findItems(prefix, Qt::MatchExactly).first());
    }
    // The point is in viewport coordinates, so clicks that use it must be sent to
    // popup->viewport() and not to the list itself.
    QPoint centreOf(const QString &prefix)
    {
        return popup->visualItemRect(popup->findItems(prefix, Qt::MatchExactly).first()).center();
    }

    QTextEdit box;
    // Owned by box as its parent, so it is not deleted here.
    PrefixPopup *popup = nullptr;
};

} // namespace

TEST(PrefixPopup, enterPutsTheSelectedPrefixOnTheCaretLineOrTheFirst)
{
    struct Case {
        int caretLine;
        const char *prefix;
        QString expected;
    };
    const Case cases[] = {
        {0, "Dr", QStringLiteral("Dr Mary Smith\nAcme Co\n12 Elm St\nSpringfield")},
        {1, "Mrs", QStringLiteral("Mary Smith\nMrs Acme Co\n12 Elm St\nSpringfield")},
        {3, "Dr", QStringLiteral("Dr Mary Smith\nAcme Co\n12 Elm St\nSpringfield")},
    };
    for (const Case &c : cases) {
        PopupOverBox f(PrefixPopup::Click::OnlySelects, c.caretLine);
        f.select(QLatin1String(c.prefix));
        QTest::keyClick(f.popup, Qt::Key_Return);
        EXPECT_EQ(f.box.toPlainText(), c.expected) << c.caretLine;
        EXPECT_FALSE(f.popup->isVisible());
    }
}

TEST(PrefixPopup, escapeOrNothingSelectedOnlyHidesTheList)
{
    // Escape with a prefix selected; Enter with none.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Enter}) {
        PopupOverBox f(PrefixPopup::Click::Inserts);
        if (key == Qt::Key_Escape)
            f.select(QStringLiteral("Dr"));
        else
            f.popup->setCurrentItem(nullptr);
        QTest::keyClick(f.popup, key);
        EXPECT_EQ(f.box.toPlainText(), kAddress);
        EXPECT_FALSE(f.popup->isVisible());
    }
}

TEST(PrefixPopup, aClickInsertsOnlyWhereTheWindowAsksForIt)
{
    PopupOverBox inserts(PrefixPopup::Click::Inserts);
    QTest::mouseClick(inserts.popup->viewport(), Qt::LeftButton, {}, inserts.centreOf(QStringLiteral("Mr")));
    EXPECT_TRUE(inserts.box.toPlainText().startsWith(QLatin1String("Mr Mary Smith")));
    EXPECT_FALSE(inserts.popup->isVisible());

    PopupOverBox selects(PrefixPopup::Click::OnlySelects);
    QTest::mouseClick(selects.popup->viewport(), Qt::LeftButton, {}, selects.centreOf(QStringLiteral("Mr")));
    EXPECT_EQ(selects.box.toPlainText(), kAddress);
    EXPECT_TRUE(selects.popup->isVisible());
    // The single click before has left the list open with the text untouched, so the insertion
    // checked next comes from the double click.
    QTest::mouseDClick(selects.popup->viewport(), Qt::LeftButton, {}, selects.centreOf(QStringLiteral("Mr")));
    EXPECT_TRUE(selects.box.toPlainText().startsWith(QLatin1String("Mr Mary Smith")));
    EXPECT_FALSE(selects.popup->isVisible());
}

TEST(PrefixPopup, leavingTheListHidesItButAMenuOverItDoesNot)
{
    PopupOverBox f(PrefixPopup::Click::Inserts);
    // Focus lost with the popup reason is what a context menu causes; the list must survive it,
    // while the mouse reason below closes it without inserting.
    QFocusEvent menu(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(f.popup, &menu);
    EXPECT_TRUE(f.popup->isVisible());
    QFocusEvent away(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(f.popup, &away);
    EXPECT_FALSE(f.popup->isVisible());
    EXPECT_EQ(f.box.toPlainText(), kAddress);
}
