/*
 * Lets the user pick an envelope, type the positions of its items and store them in the slot
 * record. One table, kEntries, ties each text field to a member of TEnvelopeSettings, so building,
 * filling, comparing and saving are all loops over it. A click on a slot button leads to editSlot,
 * which keeps a copy of the record for comparison and shows the panel; SaveClick reads the fields
 * back and hides it. A hidden panel therefore stands for "nothing being edited", and the other
 * methods test for that.
 */
#include "envelope/ui/MarginForm.h"

#include "common/Units.h"
#include "core/AppContext.h"
#include "envelope/EnvelopeData.h"
#include "envelope/ui/SlotButtonRow.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/ui/LengthWindowFrame.h"
#include "platform/ui/NumberEntry.h"
#include "platform/ui/UnitSwitch.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <utility>

namespace envelopia {
namespace {

// In the order Save reads them; shown grouped by item, one item a row, top
// beside left.
constexpr std::array<LengthField<TEnvelopeSettings>, 12> kEntries{{
    {"edAddTop", "Address Top Margin", &TEnvelopeSettings::AddressTop, 1, 0},
    {"edAddLeft", "Address Left Margin", &TEnvelopeSettings::AddressLeft, 1, 1},
    {"edRetTop", "Return Address Top Margin", &TEnvelopeSettings::ReturnTop, 0, 0},
    {"edLogoTop", "Logo Top", &TEnvelopeSettings::LogoTop, 2, 0},
    {"edLogoLeft", "Logo Left", &TEnvelopeSettings::LogoLeft, 2, 1},
    {"edLogoWidth", "Logo Width", &TEnvelopeSettings::LogoWidth, 3, 0},
    {"edLogoHeight", "Logo Height", &TEnvelopeSettings::LogoHeight, 3, 1},
    {"edRetLeft", "Return Address Left Margin", &TEnvelopeSettings::ReturnLeft, 0, 1},
    {"edNoteTop", "Note Top Margin", &TEnvelopeSettings::NoteTop, 4, 0},
    {"edNoteLeft", "Note Left Margin", &TEnvelopeSettings::NoteLeft, 4, 1},
    {"edBarTop", "Barcode Top Margin", &TEnvelopeSettings::BarcodeTop, 5, 0},
    {"edBarLeft", "Barcode Left Margin", &TEnvelopeSettings::BarcodeLeft, 5, 1},
}};

} // namespace

TMarginForm::TMarginForm(AppContext &context, EnvelopeData &envelopes, QWidget *parent)
    : LengthWindow(context, parent), m_envelopes(envelopes)
{
    setObjectName(QStringLiteral("MarginForm"));
    setWindowTitle(QStringLiteral("Set Envelope Text Margins"));
    m_slots = new SlotButtonRow;
    m_slots->refresh(envelopes, context.settings);
    connect(m_slots, &SlotButtonRow::slotClicked, this, &TMarginForm::editSlot);
    m_heading = new QLabel(QStringLiteral("Select an Envelope to edit"));
    m_heading->setObjectName(QStringLiteral("WhichEnvLabel"));

    m_panel->setObjectName(QStringLiteral("pnlEntries"));
    auto *grid = new QGridLayout(m_panel);
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        auto *field = new QLineEdit;
        field->setObjectName(QLatin1String(kEntries[i].name));
        acceptNumberKeysOnly(field);
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("-0000.000")) + 12);
        m_entries[i] = field;
        const int row = kEntries[i].row;
        // Each table column takes two grid columns, caption and field: table column 1 puts its
        // caption in grid column 2 and its field in 3.
        const int column = kEntries[i].column * 2;
        grid->addWidget(new QLabel(QLatin1String(kEntries[i].caption)), row, column);
        grid->addWidget(field, row, column + 1);
    }
    // Tab goes as the eye does: row by row, top before left.
    std::array<std::size_t, kEntries.size()> shown{};
    // Sorts indexes and leaves kEntries alone, because m_entries shares its order. The result
    // starts 2, 7, 0, 1: both return address fields (row 0) come before the address fields (row
    // 1), although they stand third and eighth in the table.
    std::iota(shown.begin(), shown.end(), std::size_t(0));
    std::sort(shown.begin(), shown.end(), [](std::size_t a, std::size_t b) {
        return std::pair(kEntries[a].row, kEntries[a].column) < std::pair(kEntries[b].row, kEntries[b].column);
    });
    // Adding the fields to the grid has made them children of the panel by now; setTabOrder needs
    // both widgets in one window.
    for (std::size_t i = 1; i < shown.size(); ++i)
        setTabOrder(m_entries[shown[i - 1]], m_entries[shown[i]]);
    m_length = new QLabel;
    m_length->setObjectName(QStringLiteral("lblEnvWidth"));
    m_height = new QLabel;
    m_height->setObjectName(QStringLiteral("lblEnvHeight"));
    grid->addWidget(new QLabel(QStringLiteral("ENVELOPE WIDTH:")), 6, 0);
    grid->addWidget(m_length, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("ENVELOPE HEIGHT:")), 6, 2);
    grid->addWidget(m_height, 6, 3);

    stackWindow(*this, [this] { m_context.help.showTopic(54); }, {m_slots, m_heading, m_units, m_panel},
                commandRow(*this, {{QStringLiteral(" &Save "), [this] { SaveClick(); }},
                                   {QStringLiteral("&Restore Defaults "), [this] { RestoreDefaultsClick(); }}}));
}

void TMarginForm::editSlot(int slot)
{
    m_slot = slot;
    m_slots->mark(slot);
    m_heading->setText(QStringLiteral("Edit ") + m_slots->caption(slot) + QStringLiteral(" Envelope"));
    // A copy, not a reference: entriesChanged needs the values from before any typing or restoring
    // of defaults.
    m_chosen = m_envelopes.slot(slot);
    showSlot();
    m_panel->show();
}

bool TMarginForm::entriesChanged() const
{
    // After a save the panel is hidden while m_slot keeps its number, so both have to be tested.
    if (m_slot < 1 || m_panel->isHidden())
        return false;
    // Within what the shown precision can carry, in either unit.
    constexpr double kSame = 0.003;
    for (std::size_t i = 0; i < kEntries.size(); ++i) {
        // The text is rounded for display, so an exact comparison would report changes nobody
        // made. With 4.125 stored, a field that reads back as 4.127 counts as unchanged, one that
        // reads 4.130 as changed.
        if (std::abs(m_units->read(m_entries[i]->text()) - double(m_chosen.*kEntries[i].field)) > kSame)
            return true;
    }
    return false;
}

// QDialog's accept and reject both end here, so the question is asked whichever way the window
// closes. An answer other than Yes or No returns before the base class is called, which keeps the
// window open with its fields as typed.
void TMarginForm::done(int result)
{
    if (entriesChanged()) {
        const DialogAnswer answer = m_context.dialogs.show(
            {QStringLiteral("Save changes?"),
             QStringLiteral("The positions of the ") + m_slots->caption(m_slot).trimmed() +
                 QStringLiteral(" envelope were changed.\n\nSave them?"),
             DialogIcon::Question, DialogButtons::YesNoCancel});
        if (answer == DialogAnswer::Yes)
            SaveClick();
        else if (answer != DialogAnswer::No)
            return;
    }
    GradientDialog::done(result);
}

void TMarginForm::showSlot()
{
    const TEnvelopeSettings &r = m_envelopes.slot(m_slot);
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        m_entries[i]->setText(m_units->shown(r.*kEntries[i].field));
    m_length->setText(m_units->shown(r.EnvLength));
    m_height->setText(m_units->shown(r.EnvHeight));
}

void TMarginForm::convertLengths(bool on)
{
    // With the panel hidden there is nothing to convert: editSlot fills the fields anew through
    // m_units.
    if (m_panel->isHidden())
        return;
    // Each way has its own factor, as typed values have always been turned.
    convertTexts({m_entries.begin(), m_entries.end()}, on);
    // Works on the shown text and not on the record, so values typed but not yet saved survive a
    // change of unit. The two sizes are labels, not entries, and are converted separately.
    m_length->setText(ConvertUnitsText(m_length->text(), on));
    m_height->setText(ConvertUnitsText(m_height->text(), on));
}

void TMarginForm::SaveClick()
{
    if (m_slot < 1)
        return;
    TEnvelopeSettings &r = m_envelopes.slot(m_slot);
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        r.*kEntries[i].field = m_units->read(m_entries[i]->text());
    // Hiding the panel also tells entriesChanged that nothing is pending, so closing after a save,
    // or by answering Yes in done, does not ask again.
    m_panel->hide();
    m_envelopes.SaveEnvelopeData();
    // The pictures depend on the slot records, so the row is drawn again before its mark is
    // cleared.
    m_slots->refresh(m_envelopes, m_context.settings);
    m_heading->setText(QStringLiteral("Select an Envelope to Edit"));
    m_slots->mark(0);
}

void TMarginForm::RestoreDefaultsClick()
{
    if (m_panel->isHidden()) {
        m_context.dialogs.inform(QStringLiteral("Select envelope"), QStringLiteral("Select an envelope first"));
        return;
    }
    // Changes the slot record in memory and shows it, without calling SaveEnvelopeData. m_chosen
    // stays as it was, so restored values that differ from it count as changes when the window
    // closes.
    DefaultPositions(m_envelopes.slot(m_slot));
    showSlot();
    m_context.dialogs.inform(QStringLiteral("Settings to default"),
                             QStringLiteral("Settings have been returned to the default\r\nBe sure to click on the "
                                            "SAVE button, if you want to keep the default settings"));
}

} // namespace envelopia
