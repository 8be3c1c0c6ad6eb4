#pragma once
// The warning shown when a delivery line may run off the page, and the
// window-side answer to the print engine's question.
#include "envelope/EnvelopePrinter.h"
#include "platform/ui/GradientDialog.h"

class QCheckBox;

namespace envelopia {

struct AppConfig;
class ConfigFile;
class Dialogs;

class TTextOverflowForm : public GradientDialog {
    Q_OBJECT
public:
    // The check box stores "Warn for Text Overflow" the moment it changes.
    TTextOverflowForm(const QStringList &lines, AppConfig &settings, const ConfigFile &config, Dialogs &dialogs,
                      QWidget *parent = nullptr);
    QString text() const { return m_text; }

private:
    QString m_text;
};

class WindowOverflowWarning : public OverflowWarning {
public:
    WindowOverflowWarning(AppConfig &settings, const ConfigFile &config, Dialogs &dialogs, QWidget *owner)
        : m_settings(settings), m_config(config), m_dialogs(dialogs), m_owner(owner) {}
    bool continuePrinting(const QString &item, const QString &textWord, const QString &line) override;

private:
    AppConfig &m_settings;
    const ConfigFile &m_config;
    Dialogs &m_dialogs;
    QWidget *m_owner;
};

} // namespace envelopia
