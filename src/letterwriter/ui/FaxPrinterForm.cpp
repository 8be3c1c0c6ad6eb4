/*
 * Lists printer names in a window, where a click on one makes it the fax driver once the user
 * confirms. The click handler passes the item's text to choose(), which stores the name and ends
 * the window as accepted. The caller reads chosen() after exec() has reported Accepted.
 */
#include "letterwriter/ui/FaxPrinterForm.h"

#include "platform/Dialogs.h"
#include "platform/HelpService.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {

FaxPrinterForm::FaxPrinterForm(const QString &current, const QStringList &printers, Dialogs &dialogs,
                               HelpService &help, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_help(help)
{
    setWindowTitle(QStringLiteral("Printer Drivers"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Current Fax Printer Driver"), this));
    auto *currentName = new QLabel(current, this);
    currentName->setObjectName(QStringLiteral("lblCurrentFax"));
    currentName->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(currentName);
    layout->addWidget(new QLabel(QStringLiteral(" Click on the driver you want to send faxes to."), this));
    m_list = new QListWidget(this);
    m_list->addItems(printers);
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { choose(item->text()); });
    auto *close = new QPushButton(QStringLiteral(" &Close "), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close, 0, Qt::AlignRight);
}

// No leaves the window open and m_chosen untouched, so another printer can be clicked. The name is
// stored before accept(), because that call ends the caller's exec().
void FaxPrinterForm::choose(const QString &printer)
{
    if (!m_dialogs.confirm(QString(), QStringLiteral("Send faxes to:  ") + printer + QLatin1Char('?'),
                           DialogButtons::YesNo))
        return;
    m_chosen = printer;
    accept();
}

void FaxPrinterForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        m_help.showTopic(kFaxHelpTopic);
        return;
    }
    // Other keys go on to QDialog, so Escape still closes the window as rejected.
    QDialog::keyPressEvent(event);
}

} // namespace envelopia
