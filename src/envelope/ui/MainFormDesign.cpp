// The main window's design commands: the current envelope's design saved
// under a name and loaded back, positions typed by number, and the slots'
// sizes and names.
#include "envelope/ui/MainForm.h"

#include "core/AppContext.h"
#include "envelope/EnvelopeLayouts.h"
#include "envelope/EnvelopeTypes.h"
#include "envelope/ui/ChangeCaptionForm.h"
#include "envelope/ui/DefineCustomForm.h"
#include "envelope/ui/EnvelopeItemMover.h"
#include "envelope/ui/LayerInfoForm.h"
#include "envelope/ui/LayoutListForm.h"
#include "envelope/ui/MarginForm.h"
#include "platform/Dialogs.h"

#include <QFile>

namespace envelopia {

// Runs the dialogs that store, reload or edit the current envelope's design, and brings the window
// back in step afterwards. Saving asks for a name, builds a path from that name, the unit mode and
// the slot, and asks before it replaces a file; loading hands m_layout and m_envelopes to the list
// window. The commands share m_envelopes as the record of the slots, and applyRecordToView brings
// the current record to the screen. The commands behind the measurement and size forms end a move
// in progress first, then apply the unit mode again before they refresh view and buttons.
void TMainForm::SaveCurrentLayoutClick()
{
    const int slot = m_envelopes.currentSlot();
    // Slots count from 1, so a value below 1 means that no envelope is current and there is
    // nothing to save. The explanation comes second and can end the command too.
    if (slot < 1 || !explainLayoutSaving(m_context.explainLayouts, this))
        return;
    const std::optional<QString> answer =
        m_context.dialogs.askText(QStringLiteral("Layout Name"), QStringLiteral("Enter a Name for the Current Layout"),
                                  layoutNameOf(m_layout->fileName), QString::fromLatin1(kLayoutNameCharacters));
    // The field takes no other characters; an answer holding one is no name.
    if (!answer || !isLayoutName(*answer))
        return;
    const QString name = *answer;
    const bool metric = m_context.settings.flag(ConfigFlag::MetricMode);
    const QString path = m_context.folders.dataFile(layoutFileName(name, metric, slot));
    if (QFile::exists(path)
        && !m_context.dialogs.confirm(QStringLiteral("File exists"),
                                      QStringLiteral("Do you want to overwrite \"") + name + u'?',
                                      DialogButtons::YesCancel))
        return;
    // The path is remembered before the save, because the name offered the next time is taken from
    // m_layout->fileName. A save that returns false shows no message here.
    m_layout->fileName = path;
    if (m_layout->save(m_envelopes.current()))
        m_context.dialogs.inform(QStringLiteral("Layout saved"),
                                 QStringLiteral("Envelope Layout \"") + name + QStringLiteral("\" Saved."));
}

void TMainForm::LoadLayoutClick()
{
    const int slot = m_envelopes.currentSlot();
    if (slot < 1)
        return;
    const bool metric = m_context.settings.flag(ConfigFlag::MetricMode);
    const QString caption = slotCaption(slot, metric, m_context.settings);
    // The caption serves twice, for the list window and for the message shown when the list is
    // empty.
    TLayoutListForm list(m_context.folders.dataFolder, metric, caption, *m_layout, m_envelopes, m_context.dialogs,
                         m_context.help, this);
    if (list.empty()) {
        m_context.dialogs.inform(
            QStringLiteral("No layouts for this envelope"),
            QStringLiteral("There are no Layouts available for the ") + caption +
                QStringLiteral(" envelope.\r\r First configure the envelope the way you want it,\r then use the "
                               "\"Save Current Layout\" menu item.\r\rYou can save many Layouts for future use."));
    } else {
        list.exec();
    }
    // Whatever happened in the list, the four envelopes are written back
    // and the view shows the current one.
    m_envelopes.SaveEnvelopeData();
    applyRecordToView();
}

bool TMainForm::askHowToArrange()
{
    return m_context.dialogs.confirm(
        QStringLiteral("How to arrange text and graphics"),
        QStringLiteral("The easiest way to control the placement of text and graphics, is to use your mouse to drag "
                       "an item to the desired location.\r\rJust Right-click on the area you wish to adjust and select "
                       "Move from the pop-up menu\r(or select Move on the Menu bar).\r\rYou can also arrange text "
                       "and graphics by setting margin measurments for each item.\r\rSelect \"OK\" to enter "
                       "measurements, or select \"Cancel\" to return and use the mouse method."),
        DialogButtons::OkCancel);
}

void TMainForm::showStoredSlot()
{
    applyRecordToView();
}

void TMainForm::AdjustEnvelopeTextClick()
{
    if (!askHowToArrange())
        return;
    // A move still under way is ended before the form works on the same record.
    m_mover->finishWithoutStoring();
    TMarginForm form(m_context, m_envelopes, this);
    form.exec();
    // What was not saved there is dropped: the file is what counts.
    m_envelopes.ApplyMode(m_envelopes.metric());
    applyRecordToView();
    refreshSlotButtons();
}

void TMainForm::ConfigureNewEnvelopeClick()
{
    m_mover->finishWithoutStoring();
    TDefineCustomForm form(m_context, m_envelopes, this);
    form.exec();
    // The mode is read from the settings after the form has closed, so the slots follow the mode
    // in force at that moment.
    m_envelopes.ApplyMode(m_context.settings.flag(ConfigFlag::MetricMode));
    applyRecordToView();
    refreshSlotButtons();
}

void TMainForm::ChangeEnvelopeNameClick()
{
    TChangeCaptionForm form(m_context, m_envelopes, this);
    form.exec();
    // Only the slot buttons are refreshed, since a new name changes neither sizes nor positions.
    refreshSlotButtons();
}

} // namespace envelopia
