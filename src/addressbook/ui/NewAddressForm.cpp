/*
 * Takes the text of a new address and five optional fields and adds them to the caller's list as
 * one entry. SaveClick checks the first line, asks for agreement and calls store(), which builds
 * the record with addressFromText, adds it, has the book written through the callback and closes
 * the window. Leaving goes through reject(), which can also end in store(), so both paths save in
 * the same way. The list is held by reference and must outlive the window.
 */
#include "addressbook/ui/NewAddressForm.h"

#include "platform/Dialogs.h"
#include "platform/UnsavedChanges.h"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace envelopia {

AddressRecord addressFromText(const QString &text, const std::array<QString, 5> &optional)
{
    // For "A\nB" fields 0 and 1 become "A" and "B", and fields 2 to 4 stay empty because value()
    // returns an empty string past the end. A sixth line and later ones are dropped. The optional
    // texts go into fields 5 to 9.
    const QStringList lines = text.split(u'\n');
    AddressRecord record;
    for (int i = 0; i < 5; ++i) {
        record.fields[i] = AddressRecord::fitted(lines.value(i));
        record.fields[5 + i] = AddressRecord::fitted(optional[std::size_t(i)]);
    }
    return record;
}

TNewAddressForm::TNewAddressForm(TSortList &list, const AddressCaptions &captions, Dialogs &dialogs,
                                 std::function<void()> saveBook, QWidget *parent)
    : GradientDialog(parent), m_list(list), m_dialogs(dialogs), m_saveBook(std::move(saveBook))
{
    setObjectName(QStringLiteral("NewAddressForm"));
    setWindowTitle(QStringLiteral("New Address"));
    m_text = new EightBitTextEdit;
    m_text->setObjectName(QStringLiteral("AddressMemo"));
    m_text->acceptAnyScript();
    m_text->setAcceptRichText(false);
    m_text->setLineWrapMode(QTextEdit::NoWrap);

    auto *paste = new QPushButton(QStringLiteral(" &Paste from Clipboard  "));
    // The old text is cleared first, so pasting replaces the address instead of adding to it.
    connect(paste, &QPushButton::clicked, this, [this] {
        m_text->clear();
        m_text->insertUserText(QApplication::clipboard()->text());
    });
    auto *copy = new QPushButton(QStringLiteral(" C&opy to Clipboard "));
    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(m_text->toPlainText()); });
    auto *clear = new QPushButton(QStringLiteral(" Clea&r "));
    // This empties the address box alone; the optional fields keep their text.
    connect(clear, &QPushButton::clicked, m_text, &QTextEdit::clear);

    auto *fields = new QFormLayout;
    for (int i = 0; i < 5; ++i) {
        m_fields[std::size_t(i)] = new QLineEdit;
        keepSlotText(m_fields[std::size_t(i)], AddressRecord::FieldCapacity);
        // Enter goes on to the next box, as in the address book window.
        connect(m_fields[std::size_t(i)], &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
        fields->addRow(new QLabel(captions.texts[std::size_t(i)]), m_fields[std::size_t(i)]);
    }
    auto *save = new QPushButton(QStringLiteral(" &Save Address Text "));
    save->setObjectName(QStringLiteral("SaveCMD"));
    connect(save, &QPushButton::clicked, this, &TNewAddressForm::SaveClick);
    auto *cancel = new QPushButton(QStringLiteral(" &Cancel "));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // No button answers Enter: pressed in a box, it would replace the typed
    // address with the clipboard or save half an entry.
    for (QPushButton *b : {paste, copy, clear, save, cancel})
        b->setAutoDefault(false);
    auto *textButtons = new QHBoxLayout;
    for (QPushButton *b : {paste, copy, clear})
        textButtons->addWidget(b);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter new address text")));
    layout->addWidget(m_text);
    layout->addLayout(textButtons);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // Tab goes from the address to the fields below it (an address holds no
    // tab), and reaches the clipboard buttons last.
    m_text->setTabChangesFocus(true);
    QList<QWidget *> order{m_text};
    for (QLineEdit *field : m_fields)
        order << field;
    order << save << cancel << paste << copy << clear;
    // Each call links one neighbouring pair, so the eleven widgets need ten calls, made from first
    // to last to form one chain.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

bool TNewAddressForm::hasFirstLine()
{
    if (!m_text->toPlainText().section(u'\n', 0, 0).isEmpty())
        return true;
    m_dialogs.show({QString(), QStringLiteral("The first address line must have some text")});
    m_text->setFocus();
    return false;
}

void TNewAddressForm::SaveClick()
{
    if (!hasFirstLine())
        return;
    // The question shows the line cut as it will be stored, so the user sees any lost ending
    // before agreeing.
    const QString cut = AddressRecord::fitted(m_text->toPlainText().section(u'\n', 0, 0));
    if (!isAgreement(m_dialogs.show({QStringLiteral("Save address"),
                                     QStringLiteral("Save address for:  ") + cut + QStringLiteral(" ?"),
                                     DialogIcon::Question, DialogButtons::YesCancel})))
        return;
    store();
}

void TNewAddressForm::store()
{
    std::array<QString, 5> optional;
    for (int i = 0; i < 5; ++i)
        optional[std::size_t(i)] = m_fields[std::size_t(i)]->text();
    // The order matters: the entry must be in the list and sorted before the callback writes the
    // book, or the file would lack it or hold it out of place.
    m_list.append(addressFromText(m_text->toPlainText(), optional));
    m_list.sort();
    m_saveBook();
    // Kept in its cut form so that the caller can find the new row by its stored text.
    m_saved = AddressRecord::fitted(m_text->toPlainText().section(u'\n', 0, 0));
    accept();
}

// Blanks and empty lines in the address do not count as typing, but a single space in an optional
// field does.
bool TNewAddressForm::typedSomething() const
{
    return !m_text->toPlainText().trimmed().isEmpty() ||
           std::any_of(m_fields.begin(), m_fields.end(), [](const QLineEdit *f) { return !f->text().isEmpty(); });
}

// An untouched window closes without a question. Save goes straight to store(), without the
// agreement SaveClick asks for, since the user has just chosen to save. store() closes the window
// through accept(), so this path returns before the base class's reject().
void TNewAddressForm::reject()
{
    if (typedSomething()) {
        switch (askAboutUnsavedChanges(m_dialogs, QStringLiteral("The new address"))) {
        case UnsavedChoice::Stay:
            return;
        case UnsavedChoice::Save:
            // Without its first line the window stays, with the message why.
            if (hasFirstLine())
                store();
            return;
        case UnsavedChoice::Discard:
            break;
        }
    }
    GradientDialog::reject();
}

} // namespace envelopia
