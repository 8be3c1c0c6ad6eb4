/*
 * Changes the size and name of an existing envelope slot. A click on a slot button runs
 * editSlot(), which fills the entries and shows the panel; a hidden panel therefore means that no
 * slot is being edited, and other methods test for that. Lengths pass through the unit switch on
 * the way to and from the fields, while the slot's record is held in one unit. Saving hides the
 * panel again, so the next edit starts with a click on a slot.
 */
#include "envelope/ui/DefineCustomForm.h"

#include "core/AppContext.h"
#include "envelope/EnvelopeData.h"
#include "envelope/EnvelopePictures.h"
#include "envelope/EnvelopeTypes.h"
#include "envelope/SlotCaptions.h"
#include "envelope/ui/CaptionNameField.h"
#include "envelope/ui/SlotButtonRow.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/ui/LengthWindowFrame.h"
#include "platform/ui/UnitSwitch.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

namespace envelopia {
namespace {

// A change of size smaller than this is no change.
constexpr double kSizeTolerance = 0.005;

} // namespace

TDefineCustomForm::TDefineCustomForm(AppContext &context, EnvelopeData &envelopes, QWidget *parent)
    : LengthWindow(context, parent), m_envelopes(envelopes)
{
    setObjectName(QStringLiteral("DefineCustomForm"));
    setWindowTitle(QStringLiteral("Configure New Envelope"));
    auto *picture = new QLabel;
    picture->setPixmap(QPixmap::fromImage(drawEnvelopePicture(EnvelopePicture::Business, 64)));
    auto *heading = new QLabel(QStringLiteral("Select an Existing Envelope to Change or Replace."));
    m_slots = new SlotButtonRow;
    m_slots->refresh(envelopes, context.settings);
    connect(m_slots, &SlotButtonRow::slotClicked, this, &TDefineCustomForm::editSlot);

    m_panel->setObjectName(QStringLiteral("pnlEntries"));
    auto *entries = new QFormLayout(m_panel);
    m_width = numberField(*entries, "edEnvWidth", QStringLiteral("ENVELOPE WIDTH"));
    m_height = numberField(*entries, "edEnvHeight", QStringLiteral("ENVELOPE HEIGHT"));
    // The name is made from the texts in the fields, so it follows a size that has been typed but
    // not saved, in the unit shown.
    m_name = new CaptionNameField([this] { return dimensionsCaption(m_width->text(), m_height->text()); });
    entries->addRow(QStringLiteral("Name"), m_name);

    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(heading, 1);
    stackWindow(*this, [this] { m_context.help.showTopic(6); }, {top, m_slots, m_units, m_panel},
                commandRow(*this, {{QStringLiteral(" &Save "), [this] { SaveClick(); }},
                                   {QStringLiteral(" &Revert to Defaults "), [this] { RevertToDefaultsClick(); }}}));
}

// The slot number is set first because showSize() reads the record through it. The panel is shown
// last, once its fields hold this slot's values.
void TDefineCustomForm::editSlot(int slot)
{
    m_slot = slot;
    m_slots->mark(slot);
    showSize();
    m_name->setText(m_slots->caption(slot));
    m_panel->show();
}

void TDefineCustomForm::showSize()
{
    const TEnvelopeSettings &r = m_envelopes.slot(m_slot);
    m_width->setText(m_units->shown(r.EnvLength));
    m_height->setText(m_units->shown(r.EnvHeight));
}

void TDefineCustomForm::convertLengths(bool toMillimetres)
{
    // With the panel hidden there is nothing to convert: editSlot() fills the fields in the
    // current unit when it next opens.
    if (m_panel->isHidden())
        return;
    // The texts themselves are converted, not reloaded from the record, so a size typed but not
    // yet saved survives a change of unit.
    convertTexts({m_width, m_height}, toMillimetres);
}

void TDefineCustomForm::SaveClick()
{
    if (m_slot < 1)
        return;
    // A reference into the envelope data, so the assignments below change the slot itself.
    TEnvelopeSettings &r = m_envelopes.slot(m_slot);
    const float length = m_units->read(m_width->text());
    const float height = m_units->read(m_height->text());
    // Reading a size back from text can differ slightly from the stored value. Against a stored
    // length of 9.5, 9.503 counts as the same and 9.51 as a change that needs confirming.
    const bool changed = std::abs(length - r.EnvLength) > kSizeTolerance || std::abs(height - r.EnvHeight) > kSizeTolerance;
    if (changed) {
        if (m_context.dialogs.confirm(QStringLiteral("Envelope dimensions changed"),
                                      QStringLiteral("The envelope dimensions have been changed. \r\nIs that what "
                                                     "you want to do?"),
                                      DialogButtons::YesCancel)) {
            r.EnvLength = length;
            r.EnvHeight = height;
        } else {
            // On a refusal the fields return to the stored size, and the record keeps its length
            // and height.
            showSize();
        }
    }
    m_panel->hide();
    storeSlotCaption(m_context, m_slot, m_name->text());
    // The positions are worked out once the record has its final size, and before the data is
    // saved so that the file gets them too. This runs on each save, even when just the name was
    // edited.
    DefaultPositions(r);
    m_envelopes.SaveEnvelopeData();
    m_slots->refresh(m_envelopes, m_context.settings);
    // Slots count from 1, so 0 stands for none, in keeping with the panel now hidden.
    m_slots->mark(0);
}

void TDefineCustomForm::RevertToDefaultsClick()
{
    // The panel is the test for a selection here, because m_slot still holds the last slot after a
    // save.
    if (m_panel->isHidden()) {
        m_context.dialogs.inform(QStringLiteral("Select an envelope"), QStringLiteral("Select an envelope first"));
        return;
    }
    const bool metric = m_context.settings.flag(ConfigFlag::MetricMode);
    TEnvelopeSettings &r = m_envelopes.slot(m_slot);
    // Of the built-in record just the two sizes are copied; its fonts and content flags are not
    // applied to the slot.
    const TEnvelopeSettings builtin = defaultSlotRecord(m_slot, metric);
    r.EnvLength = builtin.EnvLength;
    r.EnvHeight = builtin.EnvHeight;
    DefaultPositions(r);
    // Shown after the record has changed, since the fields are filled from it. The record in
    // memory is already reset at this point, while the caption and the data file wait for
    // SaveClick().
    showSize();
    m_name->setText(builtinCaption(m_slot, metric));
    m_context.dialogs.inform(QStringLiteral("Settings to default"),
                             QStringLiteral("Settings have been returned to the defailt\r\nBe sure to click on the "
                                            "SAVE button, if you want to keep the default settings"));
}

} // namespace envelopia
