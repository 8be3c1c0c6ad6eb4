#pragma once
// TDefineCustomForm ("Configure New Envelope"): a slot gets a new size and
// name; its items go back to their default places for that size.
#include "platform/ui/GradientDialog.h"

class QLabel;
class QLineEdit;

namespace envelopia {

class UnitSwitch;
struct AppContext;
class CaptionNameField;
class EnvelopeData;
class SlotButtonRow;

class TDefineCustomForm : public GradientDialog {
    Q_OBJECT
public:
    TDefineCustomForm(AppContext &context, EnvelopeData &envelopes, QWidget *parent = nullptr);

    void editSlot(int slot);
    void setMillimetres(bool on);
    void SaveClick();
    void RevertToDefaultsClick();

    QLineEdit *widthField() const { return m_width; }
    QLineEdit *heightField() const { return m_height; }
    CaptionNameField *name() const { return m_name; }
    QWidget *entryPanel() const { return m_panel; }
    SlotButtonRow *slotButtons() const { return m_slots; }

private:
    void showSize();
    void convertSizes(bool toMillimetres);

    AppContext &m_context;
    EnvelopeData &m_envelopes;
    int m_slot = 0;
    SlotButtonRow *m_slots;
    QWidget *m_panel;
    UnitSwitch *m_units;
    QLineEdit *m_width;
    QLineEdit *m_height;
    CaptionNameField *m_name;
};

} // namespace envelopia
