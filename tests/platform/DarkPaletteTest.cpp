// A dark desktop palette: the program's own colours stay readable (same
// hue, made light), text boxes take the palette's text colour, and the
// envelope keeps its white paper.
#include "addressbook/ui/NoDBFform.h"
#include "envelope/ui/MainForm.h"
#include "platform/ui/EightBitInput.h"
#include "platform/ui/ReadableColour.h"
#include "platform/ui/TaskDialog.h"
#include "support/DarkPalette.h"
#include "support/MainWindowFixture.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace envelopia;

TEST(ReadableColour, theProgramsColoursStayOnLightWindowsAndTurnLightOnDarkOnes)
{
    struct Case {
        const char *colour;
        QColor background;
        // True when the colour is readable enough to come back unchanged, false when another shade
        // must take its place.
        bool kept;
    };
    // Navy and red stand on a light and on a dark grey, so the same colour is expected once kept
    // and once changed. The pale yellow on white is the opposite case: there the colour itself is
    // too light and has to become darker.
    const Case cases[] = {
        {"navy", QColor(239, 239, 239), true},  {"red", QColor(239, 239, 239), true},
        {"navy", QColor(60, 60, 64), false},    {"red", QColor(60, 60, 64), false},
        {"black", QColor(30, 30, 32), false},   {"#ffff80", QColor(255, 255, 255), false},
    };
    for (const Case &c : cases) {
        const QColor wanted = QColor::fromString(QLatin1String(c.colour));
        const QColor shown = readableOn(wanted, c.background);
        EXPECT_EQ(shown == wanted, c.kept) << c.colour;
        EXPECT_GE(contrastRatio(shown, c.background), 3.0) << c.colour;
        // Black is left out because it has no hue to keep: Qt reports -1 for colours without
        // saturation.
        if (!c.kept && wanted.hslSaturation() > 0) {
            EXPECT_EQ(shown.hslHue(), wanted.hslHue()) << c.colour << " keeps its hue";
        }
    }
}

namespace {

class DarkPalette : public test::MainWindowFixture {
protected:
    // The palette belongs to the whole application, so the old one is saved before the dark one is
    // set, and the destructor puts it back; otherwise later tests would run dark. Windows opened
    // in the test body come after this and start out dark.
    DarkPalette() : m_light(QApplication::palette()) { QApplication::setPalette(test::darkPalette()); }
    ~DarkPalette() override { QApplication::setPalette(m_light); }

    // The colour a style sheet sets first ("color: X").
    static QColor styleColour(const QWidget *widget)
    {
        // Reads a name or a hex value, such as navy or #ffff80. With no match the colour is
        // invalid, which the caller can test for.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral(R"(color:\s*([#\w]+))")).match(widget->styleSheet());
        return m.hasMatch() ? QColor::fromString(m.captured(1)) : QColor();
    }

private:
    QPalette m_light;
};

} // namespace

TEST_F(DarkPalette, captionsHeadingsAndTextBoxesRead)
{
    auto form = open();
    const QColor button = QApplication::palette().color(QPalette::Button);
    for (const char *name : {"BusinessCMD", "PersonalCMD", "CatalogCMD", "CardCMD"}) {
        const QColor caption = styleColour(form->findChild<QToolButton *>(QLatin1String(name)));
        ASSERT_TRUE(caption.isValid()) << name;
        EXPECT_GE(contrastRatio(caption, button), 3.0) << name;
    }
    form->addressBook()->show();
    // A colour fixed in the style sheet would win over the palette and leave black text on a dark
    // box.
    EXPECT_FALSE(form->addressBook()->addressText()->styleSheet().contains(QLatin1String("black")))
        << "the address box takes the palette's text colour";
    test::keepScreenshot(form->grab().toImage(), "dark-main.png");
    test::keepScreenshot(form->addressBook()->grab().toImage(), "dark-address-book.png");

    TaskDialog dialog({QStringLiteral("Heading"), QStringLiteral("Text"), DialogIcon::Warning, DialogButtons::Ok},
                      nullptr, nullptr);
    // The heading is measured against the window colour, since it stands on the dialog itself and
    // not on a button.
    const QColor heading = styleColour(dialog.findChild<QLabel *>(QStringLiteral("heading")));
    EXPECT_GE(contrastRatio(heading, QApplication::palette().color(QPalette::Window)), 3.0);
}
