#pragma once
// TMarginForm ("Set Envelope Text Margins"): the positions of every item
// of one envelope typed in inches or millimetres. It edits the stored slot
// records; nothing is written until Save.
#include "envelope/EnvelopeSettings.h"
#include "core/ui/LengthWindow.h"

#include <array>

class QLabel;
class QLineEdit;

namespace envelopia {

struct AppContext;
class EnvelopeData;
class SlotButtonRow;

class TMarginForm : public LengthWindow {
    Q_OBJECT
public:
    TMarginForm(AppContext &context, EnvelopeData &envelopes, QWidget *parent = nullptr);

    void editSlot(int slot);
    void SaveClick();
    void RestoreDefaultsClick();

    QLabel *heading() const { return m_heading; }
    QLabel *lengthLabel() const { return m_length; }
    SlotButtonRow *slotButtons() const { return m_slots; }

    // Closing with changes not saved asks first: Yes saves, No drops them,
    // Cancel keeps the window open.
    void done(int result) override;

private:
    void showSlot();
    bool entriesChanged() const;
    void convertLengths(bool toMillimetres) override;

    EnvelopeData &m_envelopes;
    int m_slot = 0;
    // The slot's positions as they were when it was chosen, to tell typed
    // (or restored) changes from none.
    TEnvelopeSettings m_chosen;
    SlotButtonRow *m_slots;
    QLabel *m_heading;
    std::array<QLineEdit *, 12> m_entries{};
    QLabel *m_length;
    QLabel *m_height;
};

} // namespace envelopia
