#pragma once
// TLabelAdjustForm ("Set Text Margins"): where the return address and the
// delivery address start on the labels of one type, typed in inches or
// millimetres.
#include "platform/ui/GradientDialog.h"

#include <array>

class QLabel;
class QLineEdit;

namespace envelopia {

class UnitSwitch;
struct AppContext;
class LabelData;
class LabelTypeButtons;

class TLabelAdjustForm : public GradientDialog {
    Q_OBJECT
public:
    TLabelAdjustForm(AppContext &context, LabelData &labels, QWidget *parent = nullptr);

    void editType(int type);
    void setMillimetres(bool on);
    void SaveClick();
    void RevertToDefaultsClick();

    QLineEdit *entry(const QString &name) const;
    QLabel *captionLine() const { return m_caption; }
    QWidget *entryPanel() const { return m_panel; }
    LabelTypeButtons *typeButtons() const { return m_buttons; }

private:
    void showType();
    void convertEntries(bool toMillimetres);

    AppContext &m_context;
    LabelData &m_labels;
    int m_type = -1;
    LabelTypeButtons *m_buttons;
    QLabel *m_caption;
    QWidget *m_panel;
    UnitSwitch *m_units;
    std::array<QLineEdit *, 4> m_entries{};
};

} // namespace envelopia
