/*
 * Holds the envelope data by const reference, so sizes can be read for naming but not changed
 * through it.
 */
#pragma once
// TChangeCaptionForm ("Change Envelope Name"): a slot renamed, its size
// left alone.
#include "platform/ui/GradientDialog.h"

namespace envelopia {

struct AppContext;
class CaptionNameField;
class EnvelopeData;
class SlotButtonRow;

class TChangeCaptionForm : public GradientDialog {
    Q_OBJECT
public:
    TChangeCaptionForm(AppContext &context, const EnvelopeData &envelopes, QWidget *parent = nullptr);

    void editSlot(int slot);
    void SaveClick();
    void RevertToDefaultClick();

    CaptionNameField *name() const { return m_name; }
    QWidget *entryPanel() const { return m_panel; }
    SlotButtonRow *slotButtons() const { return m_slots; }

private:
    AppContext &m_context;
    // Kept by reference, like the context, so both must outlive the form.
    const EnvelopeData &m_envelopes;
    // The slot being renamed; below 1, Save and Revert do nothing.
    int m_slot;
    SlotButtonRow *m_slots;
    QWidget *m_panel;
    CaptionNameField *m_name;
};

} // namespace envelopia
