#pragma once
// TLabelLayoutListForm ("Label Layout Management Form"): the layouts saved
// for the label type, to pick one or delete some.
#include "platform/ui/GradientDialog.h"

#include <QStringList>

class QListWidget;

namespace envelopia {

struct AppContext;

class TLabelLayoutListForm : public GradientDialog {
    Q_OBJECT
public:
    TLabelLayoutListForm(AppContext &context, int type, QWidget *parent = nullptr);

    bool empty() const { return m_files.isEmpty(); }
    // The chosen layout's full path once the window closed with OK.
    QString chosenPath() const { return m_chosen; }
    QListWidget *names() const { return m_names; }
    void LoadClick();
    void DeleteClick();

private:
    AppContext &m_context;
    QStringList m_files;
    QListWidget *m_names;
    QString m_chosen;
};

} // namespace envelopia
