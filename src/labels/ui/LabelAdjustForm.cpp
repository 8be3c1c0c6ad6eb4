/*
 * Edits the four text margins of one label type at a time. Pressing a type button runs `editType`,
 * which fills the fields from the stored record and shows the panel; `SaveClick` reads them back,
 * writes the data file and hides the panel again. `m_type` links these steps and is -1 until a
 * first type is pressed, which is why saving and reverting check it. Texts pass through the unit
 * switch in both directions, so the record does not depend on the unit shown.
 */
#include "labels/ui/LabelAdjustForm.h"

#include "common/Units.h"
#include "core/AppContext.h"
#include "labels/LabelData.h"
#include "labels/LabelTypes.h"
#include "labels/ui/LabelTypeButtons.h"
#include "platform/HelpService.h"
#include "platform/ui/LengthWindowFrame.h"
#include "platform/ui/UnitSwitch.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace envelopia {
namespace {

// The order here is the order on the form and the index into `m_entries`. That array in the header
// has four places as well, so a new margin needs both changed.
constexpr std::array<LengthField<TLabelSettings>, 4> kMargins{{
    {"edRetTop", "Return Address Top Margin", &TLabelSettings::ReturnTop},
    {"edRetLeft", "Return Address Left Margin", &TLabelSettings::ReturnLeft},
    {"edAddTop", "Address Top Margin", &TLabelSettings::AddressTop},
    {"edAddLeft", "Address Left Margin", &TLabelSettings::AddressLeft},
}};

} // namespace

TLabelAdjustForm::TLabelAdjustForm(AppContext &context, LabelData &labels, QWidget *parent)
    : LengthWindow(context, parent), m_labels(labels)
{
    setObjectName(QStringLiteral("LabelAdjustForm"));
    setWindowTitle(QStringLiteral("Set Text Margins"));
    const bool metric = context.settings.flag(ConfigFlag::MetricMode);
    m_buttons = new LabelTypeButtons;
    m_buttons->refresh(labels, metric);
    connect(m_buttons, &LabelTypeButtons::typeClicked, this, &TLabelAdjustForm::editType);
    m_caption = new QLabel(QStringLiteral("Select a label to adjust"));
    m_caption->setObjectName(QStringLiteral("lblCaption"));

    auto *form = new QFormLayout(m_panel);
    for (std::size_t i = 0; i < kMargins.size(); ++i)
        m_entries[i] = numberField(*form, kMargins[i].name, QLatin1String(kMargins[i].caption));

    stackWindow(*this, [this] { m_context.help.showTopic(54); }, {m_buttons, m_caption, m_units, m_panel},
                commandRow(*this, {{QStringLiteral(" &Save "), [this] { SaveClick(); }},
                                   {QStringLiteral(" &Revert to Defaults "), [this] { RevertToDefaultsClick(); }}}));
}

void TLabelAdjustForm::editType(int type)
{
    // Must be set before `showType`, which reads the record of this type.
    m_type = type;
    m_buttons->mark(type);
    const TLabelSettings &r = m_labels.type(type);
    const int programMode = m_context.settings.flag(ConfigFlag::MetricMode) ? 1 : 0;
    m_caption->setText(QStringLiteral("Edit: ") + FormatUnits(programMode, r.LabelHeight) + QStringLiteral(" high  x ") +
                       FormatUnits(programMode, r.LabelWidth) + QStringLiteral(" wide labels"));
    showType();
    m_panel->show();
}

void TLabelAdjustForm::showType()
{
    // Overwrites whatever was typed, so it serves both a newly pressed type and reverted defaults.
    const TLabelSettings &r = m_labels.type(m_type);
    for (std::size_t i = 0; i < kMargins.size(); ++i)
        m_entries[i]->setText(m_units->shown(r.*kMargins[i].field));
}

void TLabelAdjustForm::convertLengths(bool toMillimetres)
{
    // With the panel hidden there is nothing to turn: `editType` fills the fields afresh, in the
    // unit then chosen, before showing them.
    if (m_panel->isHidden())
        return;
    convertTexts({m_entries.begin(), m_entries.end()}, toMillimetres);
}

void TLabelAdjustForm::SaveClick()
{
    if (m_type < 0)
        return;
    // A reference to the shared record, so the margins are in force at once and `SaveLabelData`
    // then writes them to the file.
    TLabelSettings &r = m_labels.type(m_type);
    for (std::size_t i = 0; i < kMargins.size(); ++i)
        r.*kMargins[i].field = m_units->read(m_entries[i]->text());
    m_labels.SaveLabelData();
    m_panel->hide();
    m_caption->setText(QStringLiteral("Select a label to adjust"));
    m_buttons->mark(-1);
}

void TLabelAdjustForm::RevertToDefaultsClick()
{
    if (m_type < 0)
        return;
    // Changes the record in memory and refills the fields from it; the data file is not written
    // until `SaveClick`.
    DefaultLabelContent(m_labels.type(m_type), m_type, m_context.settings.flag(ConfigFlag::MetricMode));
    showType();
}

} // namespace envelopia
