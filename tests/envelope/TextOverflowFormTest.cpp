/*
 * Checks the warning shown when an address may not fit, from its wording to the answer that
 * decides whether printing goes on. The first test calls overflowWarningLines alone. The second
 * builds the form from those lines and follows its check box into the settings object and the ini
 * file. The third goes through WindowOverflowWarning, which shows the form modally, so a queued
 * timer has to press the button while continuePrinting is still waiting.
 */
#include "core/ConfigFile.h"
#include "envelope/ui/TextOverflowForm.h"
#include "support/ScriptedDialogs.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace envelopia;
using namespace envelopia::test;

TEST(TextOverflow, warningTextFromItsParts)
{
    EXPECT_EQ(overflowWarningLines(QStringLiteral("envelope"), QStringLiteral("address"), QStringLiteral("Mary Smith")),
              (QStringList{"There may not be enough room on the envelope to print the selected address using the "
                           "selected font.",
                           "( Mary Smith )", "", "To alleviate the situation, you can:",
                           "1.   Use a smaller font for this envelope, using the Font Menu",
                           "2.   Move the address to the left for this envelope, using the Configure Menu",
                           "3.   Abbreviate the address text as necessary.", "", "Continue to print?"}));
    // With a name the list has nine lines. An empty name gives eight, so the bracketed line is
    // dropped and no empty brackets are shown.
    EXPECT_EQ(overflowWarningLines(QStringLiteral("label"), QStringLiteral("address"), QString()).size(), 8);
}

TEST(TextOverflow, checkBoxStoresTheWarningSettingAtOnce)
{
    TempFolder dir;
    const ConfigFile config(dir.path(QStringLiteral("envelopia.ini")));
    AppConfig settings = AppConfig::defaults(dir.path());
    ScriptedDialogs dialogs;
    TTextOverflowForm form(overflowWarningLines(QStringLiteral("envelope"), QStringLiteral("address"), QStringLiteral("x")),
                           settings, config, dialogs);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Text Overflow"));
    auto *dontShow = form.findChild<QCheckBox *>(QStringLiteral("cbDontShow"));
    // The setting is the inverse of the box: ticked stores false. The form is neither accepted nor
    // closed before the file is read back, so the toggle itself has to write it.
    dontShow->setChecked(true);
    AppConfig stored = AppConfig::defaults(dir.path());
    config.read(stored);
    EXPECT_FALSE(stored.flag(ConfigFlag::WarnForTextOverflow));
    EXPECT_FALSE(settings.flag(ConfigFlag::WarnForTextOverflow));
    dontShow->setChecked(false);
    // The same object is read into again, so read has to replace the false left there by the first
    // read.
    config.read(stored);
    EXPECT_TRUE(stored.flag(ConfigFlag::WarnForTextOverflow));
    form.adjustSize();
    keepScreenshot(form.grab().toImage(), "textoverflow.png");
}

TEST(TextOverflow, buttonsAnswerThePrintEngine)
{
    TempFolder dir;
    const ConfigFile config(dir.path(QStringLiteral("envelopia.ini")));
    AppConfig settings = AppConfig::defaults(dir.path());
    ScriptedDialogs dialogs;
    WindowOverflowWarning warning(settings, config, dialogs, nullptr);
    for (const auto &[button, expected] : {std::pair{"ContinueCMD", true}, {"AbortCMD", false}}) {
        // The timer is queued before the blocking call and fires once the modal event loop runs,
        // when activeModalWidget returns the form. Queued after continuePrinting, it would come
        // too late to end the wait.
        QTimer::singleShot(0, [name = button] {
            auto *form = qobject_cast<TTextOverflowForm *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            EXPECT_TRUE(form->text().contains(QStringLiteral("( Mary Smith )")));
            form->template findChild<QPushButton *>(QLatin1String(name))->click();
        });
        EXPECT_EQ(warning.continuePrinting(QStringLiteral("envelope"), QStringLiteral("address"),
                                           QStringLiteral("Mary Smith")),
                  expected)
            << button;
    }
}
