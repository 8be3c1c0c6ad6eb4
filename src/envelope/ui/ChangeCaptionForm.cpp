/*
 * Renames envelope slots one at a time. A click on a slot button runs editSlot(), which picks the
 * slot, loads its caption and opens the entry panel. Changes to the name stay in the field until
 * Save stores them and refreshes the buttons. The window stays open after a save, so several slots
 * can be renamed in turn.
 */
#include "envelope/ui/ChangeCaptionForm.h"

#include "common/Units.h"
#include "core/AppContext.h"
#include "envelope/EnvelopeData.h"
#include "envelope/EnvelopeTypes.h"
#include "envelope/SlotCaptions.h"
#include "envelope/ui/CaptionNameField.h"
#include "envelope/ui/SlotButtonRow.h"
#include "platform/HelpService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {

TChangeCaptionForm::TChangeCaptionForm(AppContext &context, const EnvelopeData &envelopes, QWidget *parent)
    : GradientDialog(parent), m_context(context), m_envelopes(envelopes), m_slot(envelopes.currentSlot())
{
    setObjectName(QStringLiteral("ChangeCaptionForm"));
    setWindowTitle(QStringLiteral("Change Envelope Name"));
    auto *menus = new QMenuBar(this);
    connect(menus->addAction(QStringLiteral("&Help")), &QAction::triggered, this,
            [this] { m_context.help.showTopic(6); });
    m_slots = new SlotButtonRow;
    m_slots->refresh(envelopes, context.settings);
    connect(m_slots, &SlotButtonRow::slotClicked, this, &TChangeCaptionForm::editSlot);

    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("pnlEntries"));
    // The slot and the measuring mode are read when the name is asked for, not when the window is
    // built, so the dimensions are those of the slot being edited then.
    m_name = new CaptionNameField([this] {
        const int mode = m_context.settings.flag(ConfigFlag::MetricMode) ? 1 : 0;
        const TEnvelopeSettings &r = m_envelopes.slot(m_slot);
        return dimensionsCaption(FormatUnits(mode, r.EnvLength), FormatUnits(mode, r.EnvHeight));
    });
    auto *revert = new QPushButton(QStringLiteral(" &Revert to Default"));
    connect(revert, &QPushButton::clicked, this, &TChangeCaptionForm::RevertToDefaultClick);
    auto *save = new QPushButton(QStringLiteral(" &Save "));
    connect(save, &QPushButton::clicked, this, &TChangeCaptionForm::SaveClick);
    auto *entries = new QHBoxLayout(m_panel);
    entries->addWidget(m_name, 1);
    entries->addWidget(revert);
    entries->addWidget(save);
    // The entries stay out of sight until a slot is clicked, since before that the field holds no
    // caption.
    m_panel->hide();

    auto *close = new QPushButton(QStringLiteral(" &Close "));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(new QLabel(QStringLiteral("Select an Envelope to Rename")));
    layout->addWidget(m_slots);
    layout->addWidget(m_panel);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

void TChangeCaptionForm::editSlot(int slot)
{
    m_slot = slot;
    m_slots->mark(slot);
    // Setting the text also clears the dimensions box, so a name made for the previous slot does
    // not carry over.
    m_name->setText(m_slots->caption(slot));
    m_panel->show();
}

// Puts the built-in caption for the current mode in the field and stores nothing; Save has to
// follow for it to take effect.
void TChangeCaptionForm::RevertToDefaultClick()
{
    if (m_slot >= 1)
        m_name->setText(builtinCaption(m_slot, m_context.settings.flag(ConfigFlag::MetricMode)));
}

void TChangeCaptionForm::SaveClick()
{
    if (m_slot < 1)
        return;
    storeSlotCaption(m_context, m_slot, m_name->text());
    // The buttons are refreshed after the caption is stored, because they take it from the
    // settings. The edited slot is then marked again.
    m_slots->refresh(m_envelopes, m_context.settings);
    m_slots->mark(m_slot);
}

} // namespace envelopia
