/*
 * Shows a list over a text box and puts the chosen entry into the line holding the caret. The
 * keyboard and mouse handlers meet in insertSelected, which hides the list, rewrites the box and
 * gives it the focus back.
 */
#include "contentlists/ui/PrefixPopup.h"

#include "common/AddressText.h"

#include <QKeyEvent>
#include <QTextEdit>

namespace envelopia {

PrefixPopup::PrefixPopup(QTextEdit *addressBox, Click click, QWidget *parent)
    : QListWidget(parent), m_addressBox(addressBox)
{
    hide();
    connect(this, &QListWidget::itemDoubleClicked, this, &PrefixPopup::insertSelected);
    if (click == Click::Inserts)
        connect(this, &QListWidget::itemClicked, this, &PrefixPopup::insertSelected);
}

void PrefixPopup::setPrefixes(const QStringList &prefixes)
{
    clear();
    addItems(prefixes);
}

QStringList PrefixPopup::prefixes() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << item(i)->text();
    return out;
}

void PrefixPopup::showAt(const QRect &area)
{
    setGeometry(area);
    show();
    raise();
    // Without the focus the list would get neither its keys nor the focus loss that hides it.
    setFocus();
}

void PrefixPopup::insertSelected()
{
    QListWidgetItem *chosen = currentItem();
    hide();
    // The current item can be unselected, so both are checked.
    if (!chosen || !chosen->isSelected())
        return;
    // The caret's line, counted from 0, is read before setPlainText replaces the text and resets
    // the caret.
    m_addressBox->setPlainText(
        textWithPrefix(m_addressBox->toPlainText(), m_addressBox->textCursor().blockNumber(), chosen->text()));
    m_addressBox->setFocus();
}

void PrefixPopup::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return and Enter stop here, so they do not also press a surrounding dialog's default
        // button.
        insertSelected();
        return;
    case Qt::Key_Escape:
        hide();
        return;
    default:
        QListWidget::keyPressEvent(event);
    }
}

void PrefixPopup::focusOutEvent(QFocusEvent *event)
{
    QListWidget::focusOutEvent(event);
    // A menu opening over the list does not leave it: its command may be
    // the one that hides the list.
    if (event->reason() != Qt::PopupFocusReason)
        hide();
}

} // namespace envelopia
