#pragma once
// TChoozLabelForm ("Choose a Label Size"): which label type the label
// window opens with.
#include "labels/LabelData.h"
#include "platform/ui/GradientDialog.h"

namespace envelopia {

struct AppContext;
class LabelTypeButtons;

class TChoozLabelForm : public GradientDialog {
    Q_OBJECT
public:
    explicit TChoozLabelForm(AppContext &context, QWidget *parent = nullptr);

    // The type pressed (0 to 7); -1 when closed without a choice.
    int chosenType() const { return m_type; }
    LabelTypeButtons *typeButtons() const { return m_buttons; }

private:
    LabelData &m_labels;
    LabelTypeButtons *m_buttons;
    int m_type = -1;
};

} // namespace envelopia
