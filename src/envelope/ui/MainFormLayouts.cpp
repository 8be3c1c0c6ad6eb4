// The main window's Layouts menu: the current envelope's design saved under
// a name, and a saved design loaded into the current envelope.
#include "envelope/ui/MainForm.h"

#include "core/AppContext.h"
#include "envelope/EnvelopeLayouts.h"
#include "envelope/EnvelopeTypes.h"
#include "envelope/ui/LayerInfoForm.h"
#include "envelope/ui/LayoutListForm.h"
#include "platform/Dialogs.h"

#include <QFile>

namespace envelopia {

void TMainForm::SaveCurrentLayoutClick()
{
    const int slot = m_envelopes.currentSlot();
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

} // namespace envelopia
