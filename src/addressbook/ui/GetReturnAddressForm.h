#pragma once
// TGetReturnAddressForm ("Return Address Form"): a new return address,
// typed or pasted, added to the return-address list.
#include "platform/ui/EightBitInput.h"
#include "platform/ui/GradientDialog.h"

namespace envelopia {

class Dialogs;
class HelpService;
class ReturnAddressList;

class TGetReturnAddressForm : public GradientDialog {
    Q_OBJECT
public:
    TGetReturnAddressForm(ReturnAddressList &list, Dialogs &dialogs, HelpService &help, QWidget *parent = nullptr);

    EightBitTextEdit *returnMemo() const { return m_memo; }
    void PasteClick();
    void CopyClick();
    void SaveClick();

private:
    ReturnAddressList &m_list;
    Dialogs &m_dialogs;
    EightBitTextEdit *m_memo;
};

} // namespace envelopia
