#pragma once
// TNewAddressForm: a new entry for the current book.
#include "addressbook/AddressBookFile.h"
#include "platform/ui/EightBitInput.h"
#include "addressbook/SortList.h"
#include "platform/ui/GradientDialog.h"

#include <array>
#include <functional>

class QLineEdit;
class QTextEdit;

namespace envelopia {

class Dialogs;

class TNewAddressForm : public GradientDialog {
    Q_OBJECT
public:
    // `saveBook` writes the book after the entry is added.
    TNewAddressForm(TSortList &list, const AddressCaptions &captions, Dialogs &dialogs,
                    std::function<void()> saveBook, QWidget *parent = nullptr);
    EightBitTextEdit *addressText() const { return m_text; }
    QLineEdit *optionalField(int i) const { return m_fields[std::size_t(i)]; }
    // The first line as saved (cut to 40 characters); empty when nothing was saved.
    QString savedFirstLine() const { return m_saved; }

    void SaveClick();
    // Escape, Cancel and the title bar's close: what was typed is saved,
    // dropped, or the window stays, as the user answers.
    void reject() override;

private:
    bool typedSomething() const;
    // An entry needs its first line: false, after saying so, when it has none.
    bool hasFirstLine();
    void store();

    TSortList &m_list;
    Dialogs &m_dialogs;
    std::function<void()> m_saveBook;
    EightBitTextEdit *m_text;
    std::array<QLineEdit *, 5> m_fields{};
    QString m_saved;
};

// Lines 1 to 5 of a text box and five optional fields as an entry: missing
// lines empty, every field cut to 40 characters.
AddressRecord addressFromText(const QString &text, const std::array<QString, 5> &optional);

} // namespace envelopia
