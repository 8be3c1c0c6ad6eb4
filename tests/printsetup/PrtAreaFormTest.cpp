// The unprintable margin report from the printing offset the printer
// reports.
#include "printsetup/ui/PrtAreaForm.h"
#include "support/FakePrinters.h"
#include "support/ScriptedDialogs.h"
#include "support/Screenshots.h"

#include <QAction>
#include <QMenuBar>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

TEST(PrtAreaForm, showsTheOffsetInTheProgramsUnitAfterCalculate)
{
    FakePrinters printers; // 75 by 50 pixels at 300 pixels per inch
    RecordingHelp help;
    struct Case { bool metric; const char *top; const char *left; };
    // The expected texts follow from the fake's offset: 50 / 300 is 0.167 inch at the top and 75 /
    // 300 is 0.250 inch at the left; times 25.4 that gives 4.23 and 6.35 mm. Inches show three
    // decimals, millimetres two.
    for (const Case &c : {Case{false, "0.167 inches", "0.250 inches"}, Case{true, "4.23 mm", "6.35 mm"}}) {
        int setups = 0;
        TPrtAreaForm form(printers, c.metric, help, [&] { ++setups; });
        form.show();
        EXPECT_FALSE(form.resultPanel()->isVisible()) << "hidden until the first calculation";
        form.CalculateClick();
        EXPECT_TRUE(form.resultPanel()->isVisible());
        EXPECT_EQ(form.printerText(), QStringLiteral(" Office Laser"));
        EXPECT_EQ(form.topText(), QString::fromLatin1(c.top));
        EXPECT_EQ(form.leftText(), QString::fromLatin1(c.left));
        if (!c.metric)
            keepScreenshot(form.grab().toImage(), "printable-area.png");
        // The action is looked up by its text, ampersand included, and triggering it must run the
        // callback given to the constructor once; the counter starts at 0 for each case.
        for (QAction *a : form.findChildren<QAction *>()) {
            if (a->text() == QLatin1String("&Printer Setup"))
                a->trigger();
        }
        EXPECT_EQ(setups, 1);
    }
    // With 0 pixels per inch there is nothing to divide by, so the form has to show zero.
    printers.offset = {0, 0, 0};
    TPrtAreaForm form(printers, false, help, [] {});
    form.CalculateClick();
    EXPECT_EQ(form.topText(), QStringLiteral("0.000 inches")) << "a printer that reports no resolution";
}
