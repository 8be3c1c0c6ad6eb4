// The print canvas's quick width bound: never narrower than the text as the
// canvas measures (and so draws) it, close to it for Western text, and none
// where letters shape together or tabs expand (there the caller measures).
#include "common/FontSpec.h"
#include "platform/QtPrintCanvas.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <optional>

using namespace envelopia;
using envelopia::test::TempFolder;

TEST(TextWidthBound, neverNarrowerThanTheTextAndCloseForWesternText)
{
    TempFolder dir;
    PdfPrintCanvas canvas(dir.path(QStringLiteral("bound.pdf")));
    enum Kind { Close, Wider, Measured };
    struct Text {
        const char *text;
        Kind kind; // close: at most a third wider; measured: no bound, the caller measures
    };
    const Text texts[] = {
        {"Member Number 12345", Close},
        {"AVAVAV To Wa Ty", Close}, // kerning pairs
        {"office affluent", Close}, // ligatures where the font has them
        {"M\xc3\xbcller-L\xc3\xbc" "denscheidt Stra\xc3\x9f" "e 7", Close},
        {"WWWWWWWWWWWWWWWWWWWW", Close},
        {"...,,,;;;iiiilll", Wider}, // narrow letters: the slack weighs more
        {"", Wider},
        {"Name\tTabbed", Measured},
        {"\xc5\x81\xc3\xb3" "d\xc5\xba", Measured},
        {"\xce\xa0\xce\xb1\xcf\x80\xce\xb1\xce\xb4\xcf\x8c\xcf\x80\xce\xbf\xcf\x85\xce\xbb\xce\xbf\xcf\x82", Measured},
    };
    const CanvasFont fonts[] = {{QStringLiteral("Arial"), 10},
                                {QStringLiteral("Times New Roman"), 12, TFontSpec::Bold | TFontSpec::Italic},
                                {QStringLiteral("Courier New"), 4},
                                {QStringLiteral("DejaVu Sans"), 24}};
    for (const CanvasFont &font : fonts) {
        canvas.setFont(font);
        for (const Text &t : texts) {
            const QString text = QString::fromUtf8(t.text);
            const int width = canvas.textWidth(text);
            const std::optional<int> bound = canvas.textWidthBound(text);
            if (t.kind == Measured) {
                EXPECT_FALSE(bound.has_value()) << qPrintable(font.name) << ": " << qPrintable(text);
                continue;
            }
            ASSERT_TRUE(bound.has_value()) << qPrintable(font.name) << ": " << qPrintable(text);
            EXPECT_GE(*bound, width) << qPrintable(font.name) << ": " << qPrintable(text);
            if (t.kind == Close) {
                EXPECT_LE(*bound, width * 4 / 3) << qPrintable(font.name) << ": " << qPrintable(text);
            }
        }
    }
}
