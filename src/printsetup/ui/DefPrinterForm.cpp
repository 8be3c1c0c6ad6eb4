/*
 * Shows the installed printers and remembers the one the user clicks. The click handler fills
 * m_chosen, showChosen() copies it to the label, and the caller reads it through chosen() after
 * the dialog ends. Nothing is stored or switched here; acting on the choice is up to the caller.
 */
#include "printsetup/ui/DefPrinterForm.h"

#include "platform/HelpService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {

TDefPrinterForm::TDefPrinterForm(const QStringList &printers, const QString &systemPrinter, const QString &stored,
                                 HelpService &help, QWidget *parent)
    : GradientDialog(parent)
{
    setObjectName(QStringLiteral("DefPrinterForm"));
    setWindowTitle(QStringLiteral("Printer Drivers"));
    m_list = new QListWidget;
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->addItems(printers);
    // m_chosen follows clicks on a row, not the list's highlight. It keeps its value on Cancel
    // too, so a caller has to look at the dialog's result before using chosen().
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_chosen = item->text();
        showChosen();
    });
    // The stored name is only displayed. m_chosen starts empty, so accepting without a click on a
    // row returns an empty chosen().
    m_chosenLabel = new QLabel(stored);
    m_chosenLabel->setObjectName(QStringLiteral("lblChosen"));
    QFont bold = m_chosenLabel->font();
    bold.setBold(true);
    m_chosenLabel->setFont(bold);

    auto *accept = new QPushButton(QStringLiteral("&Accept"));
    connect(accept, &QPushButton::clicked, this, &TDefPrinterForm::AcceptClick);
    auto *current = new QPushButton(QStringLiteral("&No Selection... Use the Current Printer "));
    connect(current, &QPushButton::clicked, this, &TDefPrinterForm::showChosen);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *helpButton = new QPushButton(QStringLiteral("&Help"));
    connect(helpButton, &QPushButton::clicked, this, [&help] { help.showTopic(51); });

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {accept, current, cancel, helpButton})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("The system's default printer: ") + systemPrinter));
    layout->addWidget(m_list);
    layout->addWidget(new QLabel(QStringLiteral("Envelopia Printer")));
    layout->addWidget(m_chosenLabel);
    layout->addLayout(buttons);
}

void TDefPrinterForm::showChosen()
{
    m_chosenLabel->setText(m_chosen);
}

// Brings the label in line with m_chosen before closing with the Accepted result.
void TDefPrinterForm::AcceptClick()
{
    showChosen();
    accept();
}

} // namespace envelopia
