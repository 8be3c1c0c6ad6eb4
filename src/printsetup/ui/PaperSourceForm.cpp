/*
 * Lets the user choose a paper source of the current printer in a combo box. A choice goes to the
 * printer through PaperSourceChoice at once and then into the settings in memory; the Close button
 * is what writes it to the configuration, together with the default printer.
 */
#include "printsetup/ui/PaperSourceForm.h"

#include "core/AppContext.h"
#include "platform/ReportErrors.h"
#include "printsetup/PrinterService.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {

TPaperSourceForm::TPaperSourceForm(PrinterService &printers, AppContext &context, QWidget *parent)
    : GradientDialog(parent), m_printers(printers), m_context(context)
{
    setObjectName(QStringLiteral("PaperSourceForm"));
    setWindowTitle(QStringLiteral("Paper Source Selection Screen"));
    m_sources = new QComboBox;
    m_sources->setObjectName(QStringLiteral("cbBinSources"));
    const PaperSourceChoice choice(m_printers);
    m_sources->addItems(choice.names());
    m_sources->setEnabled(m_sources->count() > 0);
    // With no sources the box is disabled and shows no selection, and the choice's index is not
    // asked for.
    m_sources->setCurrentIndex(m_sources->count() > 0 ? choice.index() : -1);
    // activated comes only from the user's own choice, so filling the box and setting its index
    // above do not call chooseSource.
    connect(m_sources, &QComboBox::activated, this, &TPaperSourceForm::chooseSource);
    auto *close = new QPushButton(QStringLiteral(" &Close "));
    connect(close, &QPushButton::clicked, this, &TPaperSourceForm::CloseClick);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Paper Source for:  ") + m_printers.currentPrinter()));
    layout->addWidget(m_sources);
    layout->addWidget(close);
}

void TPaperSourceForm::chooseSource(int index)
{
    PaperSourceChoice choice(m_printers);
    try {
        choice.setIndex(index);
    } catch (const PaperSourceError &error) {
        // A refused source is reported with the error's own text, and the return keeps the former
        // default paper source in the settings.
        m_context.dialogs.show({QString(), QString::fromLatin1(error.what()), DialogIcon::Warning, DialogButtons::Ok,
                                DialogStyle::Plain});
        return;
    }
    // The index is read back from the choice, so the settings hold what it reports after the
    // change.
    m_context.settings.defaultPaperSource = choice.index();
}

void TPaperSourceForm::CloseClick()
{
    reportFileErrors(m_context.dialogs, [&] {
        m_context.config.writeDefaultPrinter(m_context.settings.defaultPrinter, m_context.settings.defaultPaperSource);
    });
    accept();
}

} // namespace envelopia
