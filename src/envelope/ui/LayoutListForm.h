#pragma once
// TLayoutListForm ("Envelope Layout Management Form"): the layouts saved for
// the envelope on screen, to load one or delete some.
#include "platform/ui/GradientDialog.h"

#include <QStringList>

class QListWidget;

namespace envelopia {

class Dialogs;
class EnvelopeData;
class HelpService;
class TEnvLayoutObj;

class TLayoutListForm : public GradientDialog {
    Q_OBJECT
public:
    // `caption`: the current envelope's button caption.
    TLayoutListForm(const QString &dataFolder, bool metric, const QString &caption, TEnvLayoutObj &layout,
                    EnvelopeData &envelopes, Dialogs &dialogs, HelpService &help, QWidget *parent = nullptr);

    bool empty() const { return m_files.isEmpty(); }
    QListWidget *names() const { return m_names; }
    void LoadClick();
    void DeleteClick();

private:
    bool selectionMissing();

    QString m_dataFolder;
    TEnvLayoutObj &m_layout;
    EnvelopeData &m_envelopes;
    Dialogs &m_dialogs;
    // The kept file names, in the order the names are shown.
    QStringList m_files;
    QListWidget *m_names;
};

} // namespace envelopia
