/*
 * Asks whether to go on printing when text may not fit, and turns the answer into a bool for the
 * print engine. continuePrinting runs the dialog modally and returns once a button is pressed or
 * the window is closed.
 */
#include "envelope/ui/TextOverflowForm.h"

#include "core/AppConfig.h"
#include "core/ConfigFile.h"
#include "platform/ReportErrors.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {

TTextOverflowForm::TTextOverflowForm(const QStringList &lines, AppConfig &settings, const ConfigFile &config,
                                     Dialogs &dialogs, QWidget *parent)
    : GradientDialog(parent), m_text(lines.join(u'\n'))
{
    setObjectName(QStringLiteral("TextOverflowForm"));
    setWindowTitle(QStringLiteral("Text Overflow"));
    auto *text = new QLabel(m_text);
    text->setObjectName(QStringLiteral("lblWarning"));
    text->setWordWrap(true);

    auto *dontShow = new QCheckBox(QStringLiteral(" Don't show this warning in the future "));
    dontShow->setObjectName(QStringLiteral("cbDontShow"));
    dontShow->setStyleSheet(QStringLiteral("color: white"));
    // The box says "don't show" while the flag says "warn", hence the negation. The flag changes
    // in memory before the file is written, and it stays changed even if printing is then aborted.
    // The captured references must outlive the dialog.
    connect(dontShow, &QCheckBox::toggled, this, [&settings, &config, &dialogs](bool ticked) {
        settings.setFlag(ConfigFlag::WarnForTextOverflow, !ticked);
        reportFileErrors(dialogs, [&] { config.writeFlag(ConfigFlag::WarnForTextOverflow, !ticked); });
    });

    auto *go = new QPushButton(QStringLiteral(" &Continue Printing "));
    go->setObjectName(QStringLiteral("ContinueCMD"));
    connect(go, &QPushButton::clicked, this, &QDialog::accept);
    auto *stop = new QPushButton(QStringLiteral(" &Abort Printing "));
    stop->setObjectName(QStringLiteral("AbortCMD"));
    // Enter aborts unless the user moves to another button, so printing past the warning takes a
    // deliberate choice.
    stop->setDefault(true);
    connect(stop, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(go);
    buttons->addWidget(stop);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(dontShow);
    layout->addLayout(buttons);
    setMinimumWidth(480);
}

bool WindowOverflowWarning::continuePrinting(const QString &item, const QString &textWord, const QString &line)
{
    TTextOverflowForm form(overflowWarningLines(item, textWord, line), m_settings, m_config, m_dialogs, m_owner);
    // Closing the window or pressing Escape rejects the dialog, so both count as Abort.
    return form.exec() == QDialog::Accepted;
}

} // namespace envelopia
