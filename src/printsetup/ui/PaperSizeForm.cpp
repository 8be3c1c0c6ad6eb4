/*
 * Offers one row of two buttons for each of the four envelope slots and closes with Accept once at
 * least one slot has a settings file and the user agrees. Both buttons of a row end in rowClicked,
 * which passes the slot number to the caller's captureSlot. The rows and AcceptClick share no
 * flag: AcceptClick looks for the files on disk, so files from an earlier session count too.
 * Cancel only closes the window and leaves files that were already stored.
 */
#include "printsetup/ui/PaperSizeForm.h"

#include "printsetup/PrinterSettingsFile.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {

// The rows are moved into m_rows, so the body must read m_rows and not the emptied parameter. The
// help service is held by reference in the Help button's handler and has to outlive the window.
TPaperSizeForm::TPaperSizeForm(PrinterEnvelopeRows envelopes, Dialogs &dialogs, HelpService &help, QWidget *parent)
    : GradientDialog(parent), m_rows(std::move(envelopes)), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("PaperSizeForm"));
    setWindowTitle(QStringLiteral("Printer Envelope Settings"));
    static const char *const kSmall[4] = {"BusinessCMD", "PersonalCMD", "CatalogCMD", "CardCMD"};
    static const char *const kWide[4] = {"BusinessBtn", "PersonalBtn", "CatalogBtn", "CardBtn"};
    auto *rows = new QGridLayout;
    for (int slot = 1; slot <= 4; ++slot) {
        // Slots count from 1 and the lists from 0. value() gives an empty caption or a null
        // picture for a list that is too short, so the row is still built.
        const QString caption = m_rows.captions.value(slot - 1);
        auto *small = new QPushButton(caption);
        small->setObjectName(QLatin1String(kSmall[slot - 1]));
        if (const QImage picture = m_rows.pictures.value(slot - 1); !picture.isNull()) {
            small->setIcon(QPixmap::fromImage(picture));
            // The size is taken in device-independent units: a picture of 96 x 64 pixels with a
            // device pixel ratio of 2 gets an icon of 48 x 32.
            small->setIconSize(picture.deviceIndependentSize().toSize());
        }
        auto *wide = new QPushButton(QStringLiteral("Select Envelope Size Settings for ") + caption +
                                     QStringLiteral(" Envelopes"));
        wide->setObjectName(QLatin1String(kWide[slot - 1]));
        // The slot is captured by value, because the loop variable is gone by the time a button is
        // clicked.
        for (QPushButton *b : {small, wide})
            connect(b, &QPushButton::clicked, this, [this, slot] { rowClicked(slot); });
        rows->addWidget(small, slot - 1, 0);
        rows->addWidget(wide, slot - 1, 1);
    }
    auto *accept = new QPushButton(QStringLiteral(" &Accept "));
    connect(accept, &QPushButton::clicked, this, &TPaperSizeForm::AcceptClick);
    auto *cancel = new QPushButton(QStringLiteral(" Ca&ncel "));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *helpButton = new QPushButton(QStringLiteral("&Help"));
    connect(helpButton, &QPushButton::clicked, this, [&help] { help.showTopic(72); });
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {accept, cancel, helpButton})
        buttons->addWidget(b);
    // The widgets above were made without a parent. Adding their layouts to this one, which
    // belongs to the window, makes the window their owner.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Change printer driver settings for the envelopes below")));
    layout->addLayout(rows);
    layout->addLayout(buttons);
}

void TPaperSizeForm::rowClicked(int slot)
{
    if (m_rows.captureSlot)
        m_rows.captureSlot(slot);
}

void TPaperSizeForm::AcceptClick()
{
    QString list;
    for (int slot = 1; slot <= 4; ++slot) {
        // Folder and file name are joined with nothing between them, so one of the two has to
        // bring the separator. Each name found starts with its own line break: with files for
        // slots 1 and 3 the list has two lines, in slot order.
        if (QFile::exists(m_rows.dataFolder + printerSettingsFile(slot)))
            list += QStringLiteral("\r") + QStringLiteral("The ") + m_rows.captions.value(slot - 1) + QStringLiteral(" envelope");
    }
    if (list.isEmpty()) {
        m_dialogs.inform(QStringLiteral("Printer driver commands"),
                         QStringLiteral("You have elected to use your printer driver commands for feed and envelope "
                                        "size configuration, but you haven't Configured any of the envelope "
                                        "buttons.\r\rEither configure the envelopes you want to use,  or use the "
                                        "\"Envelope Feed Methods\" menu item to select  an Envelopia feed method"));
        // The window stays open here, so the user can go on to configure a row.
        return;
    }
    // Without agreement nothing happens and the window stays open as well.
    if (isAgreement(m_dialogs.show({QStringLiteral("You have elected to use printer driver commands"),
                                    QStringLiteral("You have elected to use your printer driver commands for feed and "
                                                   "envelope size configuration.\r\n\r\nconfiguration files exist for: ") +
                                        list + QStringLiteral(".") + QStringLiteral("\r\n\r\n") +
                                        QStringLiteral("Is this what you want to do?"),
                                    DialogIcon::Question, DialogButtons::YesCancel})))
        accept();
}

} // namespace envelopia
