/*
 * Builds the small window where a return address is typed or pasted and then added to a list the
 * caller owns. The text stays in the memo until SaveClick() has checked it against the names
 * already in that list and the user has agreed. The list is then extended in memory and written
 * out, and the window closes as accepted only when the write succeeds. The list, dialogs and help
 * objects are held by reference, so they must outlive the window.
 */
#include "addressbook/ui/GetReturnAddressForm.h"

#include "addressbook/ReturnAddressList.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/ui/PlacedWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {

TGetReturnAddressForm::TGetReturnAddressForm(ReturnAddressList &list, Dialogs &dialogs, HelpService &help,
                                             QWidget *parent)
    : GradientDialog(parent), m_list(list), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("GetReturnAddressForm"));
    setWindowTitle(QStringLiteral("Return Address Form"));
    auto *menus = new QMenuBar(this);
    // Capturing the reference parameter is sound after the constructor returns: the lambda refers
    // to the caller's HelpService itself, which must live as long as this menu.
    connect(menus->addAction(QStringLiteral("&Help")), &QAction::triggered, this, [&help] { help.showTopic(13); });

    // Made without a parent; the window takes ownership when the memo goes into its layout below.
    m_memo = new EightBitTextEdit;
    m_memo->setObjectName(QStringLiteral("ReturnMemo"));
    m_memo->acceptAnyScript(); // the return-address file keeps any script
    m_memo->setAcceptRichText(false);
    // Without wrapping, a line on screen is a line of the text, so the user sees exactly where the
    // first line, which names the address, ends.
    m_memo->setLineWrapMode(QTextEdit::NoWrap);
    auto button = [this](const char *caption, auto command) {
        auto *b = new QPushButton(QString::fromLatin1(caption));
        connect(b, &QPushButton::clicked, this, command);
        return b;
    };
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(button(" &Paste from Clipboard  ", [this] { PasteClick(); }));
    buttons->addWidget(button(" C&opy to Clipboard ", [this] { CopyClick(); }));
    buttons->addWidget(button(" Clea&r ", [this] { m_memo->clear(); }));
    auto *actions = new QHBoxLayout;
    actions->addWidget(button(" &Save Return Address ", [this] { SaveClick(); }));
    actions->addWidget(button(" &Close ", [this] { reject(); }));

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(new QLabel(QStringLiteral("Type a new return Address.")));
    layout->addWidget(new QLabel(QStringLiteral("Return Address Text")));
    layout->addWidget(m_memo, 1);
    layout->addLayout(buttons);
    layout->addLayout(actions);
    resizeForFont(*this, {440, 300});
}

void TGetReturnAddressForm::PasteClick()
{
    // Emptied first so that the clipboard replaces the old text instead of landing at the cursor.
    // A clipboard without text leaves the box empty.
    m_memo->clear();
    m_memo->insertUserText(QApplication::clipboard()->text());
}

void TGetReturnAddressForm::CopyClick()
{
    // The selection only shows the user what was taken; the clipboard gets the whole box as plain
    // text.
    m_memo->selectAll();
    QApplication::clipboard()->setText(m_memo->toPlainText());
}

void TGetReturnAddressForm::SaveClick()
{
    const QString text = m_memo->toPlainText();
    // The name is the first line as it will be stored (cut to its slot).
    const QString firstLine = ReturnAddressList::fiveLines(text).value(0);
    if (m_list.indexOfName(firstLine) >= 0) {
        m_dialogs.inform(QStringLiteral("In Use"),
                         QStringLiteral("\"") + firstLine + QStringLiteral("\"  is in use.") + QStringLiteral("\r\r") +
                             QStringLiteral("Return addresses are identified by their first line.") + QStringLiteral("\r") +
                             QStringLiteral("You cannot save more than one return address with ") +
                             QStringLiteral("the same first line.") + QStringLiteral("\r\r") +
                             QStringLiteral("Try adding a space at the end of the first line to make ") +
                             QStringLiteral("it a little different."));
        return;
    }
    if (text.isEmpty()) {
        m_dialogs.inform(QStringLiteral("Enter an address"),
                         QStringLiteral("Enter a ") + QStringLiteral(" return") + QStringLiteral(" address first"));
        m_memo->setFocus();
        return;
    }
    // Any answer but Yes leaves both the list and the typed text alone. The 40-character cut
    // shortens the name in the question only.
    if (!m_dialogs.confirm(QStringLiteral("Save?"),
                           QStringLiteral("Save") + QStringLiteral(" return") + QStringLiteral(" address for:  ") +
                               firstLine.left(40) + QStringLiteral(" ?"),
                           DialogButtons::YesCancel))
        return;
    m_list.append(ReturnAddressList::fiveLines(text));
    // Not saved: the window stays with the address as typed.
    if (!m_list.save(m_dialogs))
        return;
    accept();
}

} // namespace envelopia
