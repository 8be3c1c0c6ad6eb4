#pragma once
// TAdjFontForm ("Fonts for Envelopes and Labels"): the fonts of the three
// text areas of each envelope and of the two of each label sheet type,
// each written to its data file as soon as it is chosen.
#include "common/FontSpec.h"
#include "labels/LabelData.h"
#include "platform/ui/GradientDialog.h"

#include <array>
#include <optional>


namespace envelopia {

struct AppContext;
class EnvelopeData;
class LabelTypeButtons;
class SlotButtonRow;
class TMainForm;

enum class FontArea { Address, ReturnAddress, Note };

// The chooser of an area: "Address Text", "Return Address Text" and, for
// envelopes, "Note Text"; nothing for Cancel.
class FontAreaChooser : public GradientDialog {
    Q_OBJECT
public:
    FontAreaChooser(const QString &title, bool withNote, QWidget *parent = nullptr);
    std::optional<FontArea> chosen() const { return m_chosen; }
    void choose(FontArea area);

private:
    std::optional<FontArea> m_chosen;
};

class TAdjFontForm : public GradientDialog {
    Q_OBJECT
public:
    TAdjFontForm(AppContext &context, EnvelopeData &envelopes, QWidget *parent = nullptr);

    // The font dialog for one area of an envelope slot (1 to 4) or a label
    // type (0 to 7); the data file is written afterwards.
    void chooseEnvelopeFont(int slot, FontArea area);
    void chooseLabelFont(int type, FontArea area);
    SlotButtonRow *slotButtons() const { return m_slots; }
    LabelTypeButtons *labelButtons() const { return m_sheets; }
    const LabelData &labels() const { return m_labels; }

private:
    void envelopeClicked(int slot);
    void labelClicked(int type);
    bool chooseInto(TFontSpec &font);

    AppContext &m_context;
    EnvelopeData &m_envelopes;
    LabelData &m_labels;
    SlotButtonRow *m_slots;
    LabelTypeButtons *m_sheets;
};

// The main window's "Fonts" menu: the window, then the main window shows
// the current envelope with its stored fonts.
void openFontsWindow(AppContext &context, TMainForm &mainForm);

} // namespace envelopia
