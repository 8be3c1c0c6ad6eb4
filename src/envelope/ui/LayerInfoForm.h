#pragma once
// TLayerInfoForm ("Layer Info"): what a saved layout keeps, shown before a
// layout is saved until the user ticks it away for the rest of the run.
#include "platform/ui/GradientDialog.h"

class QCheckBox;

namespace envelopia {

class TLayerInfoForm : public GradientDialog {
    Q_OBJECT
public:
    // `explain` is the run's switch: the check box shows its opposite and
    // changes it.
    TLayerInfoForm(bool &explain, QWidget *parent = nullptr);
    QCheckBox *dontShowAgain() const { return m_dontShow; }

private:
    QCheckBox *m_dontShow;
};

// Shows the explanation when the switch is on: true to go on with the save.
bool explainLayoutSaving(bool &explain, QWidget *parent);

} // namespace envelopia
