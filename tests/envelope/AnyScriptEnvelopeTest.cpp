// Addresses in other scripts typed into the main window, a key at a time,
// print on the envelope as typed: the PDF read back gives the same words.
#include "envelope/ui/EnvelopeView.h"
#include "envelope/ui/MainForm.h"
#include "platform/QtPrintCanvas.h"
#include "platform/ui/EightBitInput.h"
#include "support/MainWindowFixture.h"
#include "support/PdfProbe.h"
#include "support/Screenshots.h"
#include "support/TypeText.h"

#include <QStandardPaths>
#include <QTextEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

namespace {

class AnyScriptEnvelope : public MainWindowFixture {
protected:
    // The configuration is written in the constructor, before a test opens a window. Confirmation
    // is turned off so that printing does not stop at a question.
    AnyScriptEnvelope() { writeConfig("[ENVELOPE FEED]\nEnvelopeFeed=6\n[PREFERENCES]\nConfirm Envelope Print=0\n"); }
};

// Joins the words with single spaces, so line breaks and positions on the page do not matter in
// the comparison.
QString wordsOf(const QList<PdfWord> &words)
{
    QStringList texts;
    for (const PdfWord &w : words)
        texts << w.text;
    return texts.join(u' ');
}

} // namespace

TEST_F(AnyScriptEnvelope, polishCzechGreekAndRussianAddressesPrintAsTyped)
{
    // The PDF is read back with an outside tool; without it the test is skipped, not failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QStringList addresses = {
        QStringLiteral("Łukasz Żółkiewski\nul. Piotrkowska 12\n90-001 Łódź\nPolska"),
        QStringLiteral("Antonín Dvořák\nŽitná 14\n110 00 Praha 1\nČesko"),
        QStringLiteral("Γιώργος Παπαδόπουλος\nΟδός Αθηνάς 5\n105 51 Αθήνα\nΕλλάδα"),
        QStringLiteral("Иван Иванов\nул. Тверская 7\n125009 Москва\nРоссия"),
    };
    int n = 0;
    for (const QString &address : addresses) {
        // Counting up here numbers the files 1 to 4, so n is 3 for the Greek address when the
        // screenshot is taken.
        const QString pdf = dir.path(QStringLiteral("envelope-%1.pdf").arg(++n));
        // Each address gets its own canvas and window. The canvas is declared first, so it
        // outlives the window that holds a pointer to it.
        PdfPrintCanvas printer(pdf);
        TMainForm form(context, &printer);
        form.show();
        QTextEdit *box = form.view()->addressMemo();
        box->clear();
        box->setFocus();
        const QStringList lines = address.split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Return is pressed between lines only, so no empty line follows the last one.
            if (i > 0)
                QTest::keyClick(box, Qt::Key_Return);
            typeText(box, lines[i]);
        }
        // Checked before printing, so a character lost while typing is told apart from one lost in
        // the PDF.
        EXPECT_EQ(box->toPlainText(), address) << "every character taken";
        EXPECT_TRUE(lastEightBitRefusal(box).isEmpty());
        if (n == 3)
            keepScreenshot(form.grab().toImage(), "main-window-greek-address.png");
        form.PrintCMDClick();
        // The PDF is read only after finish() has reported success.
        ASSERT_TRUE(printer.finish());
        const QString printed = wordsOf(pdfWords(pdf));
        // Line breaks become spaces to match wordsOf. The address need only be contained in the
        // text, as the page may carry other words.
        EXPECT_TRUE(printed.contains(QString(address).replace(u'\n', u' '))) << qPrintable(printed);
        form.close();
    }
}
