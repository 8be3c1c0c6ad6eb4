#pragma once
// TMiscCaptionsForm: the names of the five optional fields.
#include "addressbook/AddressBookFile.h"
#include "addressbook/SortList.h"
#include "platform/ui/GradientDialog.h"

#include <array>

class QLineEdit;

namespace envelopia {

class TMiscCaptionsForm : public GradientDialog {
    Q_OBJECT
public:
    TMiscCaptionsForm(AddressCaptions &captions, QWidget *parent = nullptr);
    QLineEdit *field(int i) const { return m_fields[std::size_t(i)]; }
    // " &Close ": the fields become the captions.
    void CloseClick();
    void RevertClick();

private:
    AddressCaptions &m_captions;
    std::array<QLineEdit *, 5> m_fields{};
};

} // namespace envelopia
