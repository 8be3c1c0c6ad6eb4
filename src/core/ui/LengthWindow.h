#pragma once
// The base of the windows that edit one slot's or label type's lengths
// (margins, text margins, sheet definition, custom envelope size): the
// program's context, the inches/mm choice in the mode's unit, and the panel
// of fields shown once a slot or type is chosen.
#include "platform/ui/GradientDialog.h"

class QLineEdit;

namespace envelopia {

struct AppContext;
class UnitSwitch;

class LengthWindow : public GradientDialog {
    Q_OBJECT
public:
    void setMillimetres(bool on);
    QWidget *entryPanel() const { return m_panel; }
    // A field of the panel by its name ("edAddTop", "edWidth" ...).
    QLineEdit *entry(const QString &name) const;

protected:
    LengthWindow(AppContext &context, QWidget *parent);
    // The typed lengths turned into the other unit when the choice changes.
    virtual void convertLengths(bool toMillimetres) = 0;

    AppContext &m_context;
    UnitSwitch *m_units;
    QWidget *m_panel;
};

} // namespace envelopia
