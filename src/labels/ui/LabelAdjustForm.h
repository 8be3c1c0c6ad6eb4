#pragma once
// TLabelAdjustForm ("Set Text Margins"): where the return address and the
// delivery address start on the labels of one type, typed in inches or
// millimetres.
#include "core/ui/LengthWindow.h"

#include <array>

class QLabel;
class QLineEdit;

namespace envelopia {

struct AppContext;
class LabelData;
class LabelTypeButtons;

class TLabelAdjustForm : public LengthWindow {
    Q_OBJECT
public:
    TLabelAdjustForm(AppContext &context, LabelData &labels, QWidget *parent = nullptr);

    void editType(int type);
    void SaveClick();
    void RevertToDefaultsClick();

    QLabel *captionLine() const { return m_caption; }
    LabelTypeButtons *typeButtons() const { return m_buttons; }

private:
    void showType();
    void convertLengths(bool toMillimetres) override;

    LabelData &m_labels;
    int m_type = -1;
    LabelTypeButtons *m_buttons;
    QLabel *m_caption;
    std::array<QLineEdit *, 4> m_entries{};
};

} // namespace envelopia
