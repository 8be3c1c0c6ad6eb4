#pragma once
// TDefineCustomForm ("Configure New Envelope"): a slot gets a new size and
// name; its items go back to their default places for that size.
#include "core/ui/LengthWindow.h"

class QLabel;
class QLineEdit;

namespace envelopia {

struct AppContext;
class CaptionNameField;
class EnvelopeData;
class SlotButtonRow;

class TDefineCustomForm : public LengthWindow {
    Q_OBJECT
public:
    TDefineCustomForm(AppContext &context, EnvelopeData &envelopes, QWidget *parent = nullptr);

    void editSlot(int slot);
    void SaveClick();
    void RevertToDefaultsClick();

    QLineEdit *widthField() const { return m_width; }
    QLineEdit *heightField() const { return m_height; }
    CaptionNameField *name() const { return m_name; }
    SlotButtonRow *slotButtons() const { return m_slots; }

private:
    void showSize();
    void convertLengths(bool toMillimetres) override;

    EnvelopeData &m_envelopes;
    int m_slot = 0;
    SlotButtonRow *m_slots;
    QLineEdit *m_width;
    QLineEdit *m_height;
    CaptionNameField *m_name;
};

} // namespace envelopia
