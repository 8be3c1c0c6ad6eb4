/*
 * Walks the barcode settings window from the main window's action to the stored settings and the
 * bars drawn in the envelope view. Each visit registers a handler with whenModal first and
 * triggers the action second, because the handler does the typing and accepting while the window
 * is open. The checks that follow read the stored settings and the view's preview, so they cover
 * what outlives the window.
 */
#include "envelope/ui/BarcodePreview.h"
#include "envelope/ui/BarcodeSettingsForm.h"
#include "envelope/ui/EnvelopeView.h"
#include "envelope/ui/MainForm.h"
#include "support/MainWindowFixture.h"
#include "support/Screenshots.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace envelopia::test {
namespace {

using BarcodeSettings = MainWindowFixture;

// The widgets are looked up by object name, so renaming one in the form makes findChild return
// null and the call crash. The serial number is always 41.
void fill(BarcodeSettingsForm *form, const char *mailer)
{
    form->findChild<QRadioButton *>(QStringLiteral("rbIntelligentMail"))->setChecked(true);
    form->findChild<QLineEdit *>(QStringLiteral("edMailerId"))->setText(QString::fromLatin1(mailer));
    form->findChild<QLineEdit *>(QStringLiteral("edSerial"))->setText(QStringLiteral("41"));
}

TEST_F(BarcodeSettings, ChoosingIntelligentMailStoresItsFieldsAndTheViewShowsItsBars)
{
    auto form = open();
    form->view()->addressMemo()->setPlainText(QStringLiteral("Mary Smith\n1212 Elm St\nSpringfield, IL 62704-1234"));
    EXPECT_FALSE(form->view()->barcode()->showsIntelligentMail()) << "POSTNET is the default";

    // A mailer ID of the wrong length is named and the window stays open.
    bool refused = false;
    whenModal<BarcodeSettingsForm>([&](BarcodeSettingsForm *settings) {
        fill(settings, "56709");
        settings->accept();
        // Five digits must leave the window visible after accept(); the second fill, with six
        // digits, is what lets it close.
        refused = settings->isVisible();
        fill(settings, "567094");
        keepScreenshot(settings->grab().toImage(), "barcode-settings.png");
        settings->accept();
    });
    form->findChild<QAction *>(QStringLiteral("BarcodeSettings1"))->trigger();
    EXPECT_TRUE(refused);
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].text, QStringLiteral("The mailer ID must be six digits, or nine when it begins with 9."));

    EXPECT_EQ(stored().barcode, BarcodeKind::IntelligentMail);
    EXPECT_EQ(stored().imb, (ImbSettings{QStringLiteral("00"), QStringLiteral("700"), QStringLiteral("567094"), 41}));
    const BarcodePreview *preview = form->view()->barcode();
    ASSERT_TRUE(preview->showsIntelligentMail());
    // The routing number is the ZIP+4 from the address, 62704 and 1234, followed by 12, the last
    // two digits of house number 1212. Serial 41 is padded to nine digits.
    EXPECT_EQ(preview->intelligentMailBars(),
              imbBars(ImbFields{QStringLiteral("00"), QStringLiteral("700"), QStringLiteral("567094"),
                                QStringLiteral("000000041"), QStringLiteral("62704123412")}));
    form->resize(900, 600);
    form->show();
    keepScreenshot(form->grab().toImage(), "envelope-with-imb.png");

    // Back to POSTNET.
    whenModal<BarcodeSettingsForm>([&](BarcodeSettingsForm *settings) {
        settings->findChild<QRadioButton *>(QStringLiteral("rbPostnet"))->setChecked(true);
        settings->accept();
    });
    form->findChild<QAction *>(QStringLiteral("BarcodeSettings1"))->trigger();
    EXPECT_EQ(stored().barcode, BarcodeKind::Postnet);
    EXPECT_FALSE(form->view()->barcode()->showsIntelligentMail());
}

} // namespace
} // namespace envelopia::test
