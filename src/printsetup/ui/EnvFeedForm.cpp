/*
 * Offers the feed methods as picture buttons and writes the choice to FeedSettings at once. Clicks
 * on buttons and captions end in chooseFeed(), which stores the code and calls showSelection() to
 * redraw the form from the stored value. A second route, UsePrinterSettingsClick(), has the user
 * set up the printer's own envelope settings and then selects a special feed code. The ways of
 * closing by button, Escape or window frame ask mayClose() first, and m_closing records that the
 * question is settled.
 */
#include "printsetup/ui/EnvFeedForm.h"

#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/ReportErrors.h"
#include "printsetup/FeedMethods.h"
#include "printsetup/FeedPictures.h"
#include "printsetup/FeedSettings.h"
#include "printsetup/ui/CorrectionForm.h"
#include "printsetup/ui/PaperSizeForm.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace envelopia {

TEnvFeedForm::TEnvFeedForm(FeedSettings &feed, Dialogs &dialogs, HelpService &help, QWidget *parent)
    : GradientDialog(parent), m_feed(feed), m_dialogs(dialogs), m_help(help)
{
    setObjectName(QStringLiteral("EnvFeedForm"));
    setWindowTitle(QStringLiteral("Envelopia Envelope Feed"));

    auto *menus = new QMenuBar(this);
    QMenu *options = menus->addMenu(QStringLiteral("&Options"));
    QAction *adjustments = options->addAction(QStringLiteral("&Adjustments"));
    connect(adjustments, &QAction::triggered, this, &TEnvFeedForm::openAdjustments);
    QAction *printerSettings = options->addAction(QStringLiteral("&Use Printer Envelope Settings"));
    // Disabled, like the push button further down, until setPrinterSettingsChoice() supplies a
    // captureSlot. Both are collected in m_printerChoiceControls so that they change together.
    printerSettings->setEnabled(false);
    connect(printerSettings, &QAction::triggered, this, &TEnvFeedForm::UsePrinterSettingsClick);
    m_printerChoiceControls << printerSettings;
    QMenu *helpMenu = menus->addMenu(QStringLiteral("&Help"));
    connect(helpMenu->addAction(QStringLiteral("&Envelope Feed Help")), &QAction::triggered, this,
            [this] { m_help.showTopic(44); });
    connect(helpMenu->addAction(QStringLiteral("Support Via &Internet")), &QAction::triggered, this, [this] {
        m_dialogs.inform(QStringLiteral("Support Via Internet"),
                         QStringLiteral("If none of the feed methods prints where your envelope lies, write to us "
                                        "with your printer's make and model."));
    });

    auto *heading = new QLabel(QStringLiteral("Select a feed appropriate for your printer"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);

    auto *grid = new QGridLayout;
    // Feed codes start at 1 and the arrays at 0, hence the feedCode - 1 here and in the loops of
    // the other methods.
    for (int feedCode = 1; feedCode <= kFeedButtonCount; ++feedCode) {
        auto *button = new QToolButton;
        button->setObjectName(feedButtonName(feedCode));
        button->setIcon(QPixmap::fromImage(drawFeedPicture(feedCode, 128)));
        button->setIconSize(QSize(64, 64));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCheckable(true);
        button->setMinimumWidth(100);
        button->setToolTip(feedStatusText(feedCode));
        // feedCode is captured by value because the loop variable is gone by the time a button is
        // clicked.
        connect(button, &QToolButton::clicked, this, [this, feedCode] { chooseFeed(feedCode); });
        m_buttons[feedCode - 1] = button;
        // The picture's caption under it; a click on it chooses the feed too.
        auto *caption = new QLabel(feedCaption(feedCode));
        caption->setObjectName(feedButtonName(feedCode) + QStringLiteral("Caption"));
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        caption->setWordWrap(true);
        caption->setMaximumWidth(120);
        // A QLabel has no clicked signal, so eventFilter() watches for the mouse on it.
        caption->installEventFilter(this);
        m_captions[feedCode - 1] = caption;
        auto *cell = new QVBoxLayout;
        cell->addWidget(button, 0, Qt::AlignHCenter);
        cell->addWidget(caption);
        const bool lower = feedCode > 5;
        // Codes 1 to 5 fill row 0 and higher ones row 2, leaving row 1 for the ink jet line. Code
        // 7 lands in row 2, column (7 - 1) % 5 = 1.
        grid->addLayout(cell, lower ? 2 : 0, (feedCode - 1) % 5);
    }
    auto *inkJet = new QLabel(QStringLiteral("Desk Jet / Bubble Jet / Ink Jet Compatibles"));
    inkJet->setAlignment(Qt::AlignCenter);
    grid->addWidget(inkJet, 1, 0, 1, 5);

    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("StatusPanel"));
    m_status->setFrameShape(QFrame::Panel);
    m_status->setFrameShadow(QFrame::Sunken);

    auto *usePrinter = new QPushButton(QStringLiteral("&Use Your Printer Settings Instead"));
    usePrinter->setEnabled(false);
    connect(usePrinter, &QPushButton::clicked, this, &TEnvFeedForm::UsePrinterSettingsClick);
    m_printerChoiceControls << usePrinter;
    auto *close = new QPushButton(QStringLiteral(" &Close "));
    close->setObjectName(QStringLiteral("CloseCMD"));
    connect(close, &QPushButton::clicked, this, &TEnvFeedForm::CloseCMDClick);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(usePrinter);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(heading);
    layout->addLayout(grid);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    // Comes last because it writes to the buttons and to m_status, which have to exist by then.
    showSelection();
}

// Passing a choice with an empty captureSlot disables the two controls again.
void TEnvFeedForm::setPrinterSettingsChoice(PrinterSettingsChoice choice)
{
    m_printerChoice = std::move(choice);
    // The list mixes a QAction and a QPushButton, whose common base QObject has no setEnabled().
    // Both have an "enabled" property, so it is set by name.
    for (QObject *control : m_printerChoiceControls)
        control->setProperty("enabled", bool(m_printerChoice.captureSlot));
}

// Leads through an explanation and the envelope size form, and changes the feed method only when
// both are agreed to. Backing out of either returns to this form with the earlier feed still
// selected.
void TEnvFeedForm::UsePrinterSettingsClick()
{
    // The slot can be called directly as well as through the controls, so it checks for itself
    // that there is something to capture with.
    if (!m_printerChoice.captureSlot)
        return;
    DialogRequest explanation{
        QStringLiteral("Envelopia normally prints envelopes that are fed into the printer like a sheet of paper, as "
                       "shown in the \"Envelope Feed Methods\" screen."),
        QStringLiteral("Some printers (many \"all-in-one\" printers, with scanners, faxes, etc.) will not allow you to "
                       "feed envelopes in this manner.\r\nWe can accomodate those printers by using the printer's "
                       "envelope settings\r\n\t\r\nIf the ten feed method buttons on this form don't work with your "
                       "printer:\r\n\tClick \"Use Printer settings\"\r\n\tSelect an envelope\r\n\tThen select the "
                       "appropriate envelope from the printer dialog's Paper Size List\r\n\tThen click \"OK\" in "
                       "the printer dialog and \"Accept\" to use your printer's settings.\r\rThe printer settings you make here will be used "
                       "automatically each time you print an envelope."),
        DialogIcon::Information, DialogButtons::UsePrinterSettings, DialogStyle::Shared, 72,
        QStringLiteral("Each of the four envelope buttons brings up your printer's settings dialog. Pick the size of "
                       "that envelope in the dialog's paper size list and click OK. A configuration file will be created "
                       "storing information needed to print the selected envelope. Repeat this for each envelope size "
                       "you want to use. Envelope sizes your printer driver does not support cannot be printed.")};
    if (m_dialogs.show(explanation) != DialogAnswer::Yes)
        return;
    TPaperSizeForm sizes(m_printerChoice, m_dialogs, m_help, this);
    if (sizes.exec() != QDialog::Accepted)
        return;
    // The feed is selected before the form closes, so whoever opened it finds the new code already
    // in the settings.
    chooseFeed(kPrinterSettingsFeed);
    // Set ahead of accept() so that neither reject() nor closeEvent() asks about the feed again.
    m_closing = true;
    accept();
}

QString TEnvFeedForm::statusText() const
{
    return m_status->text();
}

void TEnvFeedForm::chooseFeed(int feed)
{
    reportFileErrors(m_dialogs, [&] { m_feed.selectFeedMethod(feed); });
    // Also needed when the same button is clicked twice: a checkable button unchecks itself on the
    // second click, and this checks it again. The display follows the settings, not the click.
    showSelection();
}

void TEnvFeedForm::openAdjustments()
{
    // The adjustments belong to a feed method, so without one the user gets a message and the form
    // does not open.
    if (m_feed.feed() == kNoFeedMethod) {
        m_dialogs.inform(QStringLiteral("Select a feed method"),
                         QStringLiteral("You have to select a Feed Method before adjusting it"));
        return;
    }
    TCorrectionForm adjustments(m_feed, m_dialogs, m_help, this);
    adjustments.exec();
}

void TEnvFeedForm::showSelection()
{
    // A code above 11 becomes 10 here, in memory even when it cannot be stored.
    reportFileErrors(m_dialogs, [this] { m_feed.takeCodeAbove11As10(); });
    // Read after the conversion above, so a stored 12 appears as 10 and checks the button for code
    // 10.
    const int feed = m_feed.feed();
    // The buttons are in no exclusive group; this loop is what keeps at most one of them checked.
    // A code without a button leaves them all unchecked, and only the status line tells what is
    // selected.
    for (int code = 1; code <= kFeedButtonCount; ++code) {
        QToolButton *button = m_buttons[code - 1];
        button->setChecked(code == feed);
        button->setText(code == feed ? QStringLiteral(" ( Selected ) ") : QString());
    }
    const QString caption = feedCaption(normalizedFeed(feed));
    // The parentheses are left out when the feed has no caption.
    m_status->setText(QStringLiteral("Currently selected:   ") + feedStatusText(feed) +
                      (caption.isEmpty() ? QString() : QStringLiteral("  (") + caption + u')'));
}

// True means the form may go. With a feed selected nothing is asked; without one, agreeing to the
// message returns false and keeps the form open.
bool TEnvFeedForm::mayClose()
{
    if (m_feed.feed() != kNoFeedMethod)
        return true;
    // OK goes back to choose; anything else closes without a feed.
    return !isAgreement(m_dialogs.show({QStringLiteral("Select a feed method"),
                                        QStringLiteral("You must select a feed method to print envelopes correctly"),
                                        DialogIcon::Question, DialogButtons::OkCancel}));
}

void TEnvFeedForm::CloseCMDClick()
{
    if (mayClose()) {
        m_closing = true;
        accept();
    }
}

// Escape reaches a QDialog through reject(), so the question has to be asked here as well as in
// CloseCMDClick().
void TEnvFeedForm::reject()
{
    if (m_closing || mayClose()) {
        m_closing = true;
        QDialog::reject();
    }
}

// Handles the window frame's close button. The event is settled here without QDialog's own
// handler, which would call reject(); an ignored event leaves the window open.
void TEnvFeedForm::closeEvent(QCloseEvent *event)
{
    if (m_closing || mayClose()) {
        m_closing = true;
        event->accept();
    } else {
        event->ignore();
    }
}

bool TEnvFeedForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int code = 1; code <= kFeedButtonCount; ++code) {
            if (watched == m_captions[code - 1]) {
                // click() goes through the button's own signal, so a caption takes the same path
                // through chooseFeed() as its picture.
                m_buttons[code - 1]->click();
                // The release is consumed once a caption has handled it; other events go on to the
                // base class.
                return true;
            }
        }
    }
    return GradientDialog::eventFilter(watched, event);
}

} // namespace envelopia
