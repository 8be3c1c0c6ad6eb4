// The country the user sends from: chosen, else the system's, else the
// United States in inch mode; asked for and kept in the configuration.
#include "core/ConfigFile.h"
#include "core/SenderCountry.h"
#include "support/ContextFixture.h"

#include <QDir>
#include <gtest/gtest.h>

namespace envelopia {
namespace {

TEST(SenderCountry, theChoiceThenTheSystemThenTheMode)
{
    AppConfig config = AppConfig::defaults(QStringLiteral("/tmp/"));
    const QLocale german(QLocale::German, QLocale::Germany);
    // The C locale names no country, so with it the answer has to come from the measuring mode.
    const QLocale plain(QLocale::C);
    EXPECT_EQ(senderCountry(config, german), QStringLiteral("DE"));
    EXPECT_EQ(senderCountry(config, plain), QStringLiteral("US")) << "inch mode without a country: the United States";
    // The same locale now gives an empty string: only inch mode implies the United States.
    config.setFlag(ConfigFlag::MetricMode, true);
    EXPECT_EQ(senderCountry(config, plain), QString()) << "metric mode without a country: none known";
    config.senderCountry = QStringLiteral("CH");
    // A stored choice wins over the system's country, even in metric mode.
    EXPECT_EQ(senderCountry(config, german), QStringLiteral("CH"));
    config.senderCountry = QStringLiteral("XX");
    EXPECT_EQ(senderCountry(config, german), QStringLiteral("DE")) << "a code no country has is passed over";
}

class SenderCountryQuestion : public test::ContextFixture {};

TEST_F(SenderCountryQuestion, aNameInAnyKnownLanguageIsKeptAsItsCode)
{
    // The data folder has to exist before the question is asked, since the answer is written to
    // the configuration file.
    ASSERT_TRUE(QDir().mkpath(folders.dataFolder));
    dialogs.textAnswers = {QStringLiteral("Österreich")};
    ASSERT_TRUE(askSenderCountry(context));
    EXPECT_EQ(context.settings.senderCountry, QStringLiteral("AT"));
    // Reading into a fresh AppConfig shows that AT came from the file and not from the settings in
    // memory.
    AppConfig reread = AppConfig::defaults(folders.dataFolder);
    ConfigFile(folders.configPath).read(reread);
    EXPECT_EQ(reread.senderCountry, QStringLiteral("AT")) << "kept in the configuration file";

    dialogs.textAnswers = {QStringLiteral("Atlantis")};
    // An unknown name makes the question return false and leaves the earlier AT in force, which
    // the message also tells the user.
    EXPECT_FALSE(askSenderCountry(context));
    EXPECT_EQ(dialogs.messages().last(),
              QStringLiteral("Your Country/\"Atlantis\" is no country Envelopia knows; the country stays AT."));
    EXPECT_EQ(context.settings.senderCountry, QStringLiteral("AT"));

    // An empty answer counts as a valid one: the call returns true and clears the stored code, so
    // senderCountry() goes back to the system's country.
    dialogs.textAnswers = {QString()};
    ASSERT_TRUE(askSenderCountry(context));
    EXPECT_EQ(context.settings.senderCountry, QString()) << "empty: from the system again";
}

} // namespace
} // namespace envelopia
