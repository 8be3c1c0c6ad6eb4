/*
 * Offers the label types as buttons and closes with the one pressed. The caller runs the dialog
 * and then reads `chosenType()`.
 */
#include "labels/ui/ChoozLabelForm.h"

#include "core/AppContext.h"
#include "labels/ui/LabelTypeButtons.h"
#include "platform/HelpService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {

TChoozLabelForm::TChoozLabelForm(AppContext &context, QWidget *parent)
    : GradientDialog(parent), m_labels(LabelData::shared(context))
{
    setObjectName(QStringLiteral("ChoozLabelForm"));
    setWindowTitle(QStringLiteral("Choose a Label Size"));
    auto *menus = new QMenuBar(this);
    // Holds a reference to the context, which must therefore outlive the window.
    connect(menus->addAction(QStringLiteral("&Help")), &QAction::triggered, this,
            [&context] { context.help.showTopic(10); });
    const bool metric = context.settings.flag(ConfigFlag::MetricMode);
    m_buttons = new LabelTypeButtons;
    m_buttons->refresh(m_labels, metric);
    connect(m_buttons, &LabelTypeButtons::typeClicked, this, [this](int type) {
        // Stored before `accept()`, so the type is in place when the caller's `exec()` returns.
        m_type = type;
        accept();
    });
    auto *close = new QPushButton(QStringLiteral(" &Close "));
    // Rejecting without touching `m_type` leaves it at -1, the sign that nothing was chosen.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(new QLabel(QStringLiteral("Select a label size (height x width)")));
    layout->addWidget(m_buttons);
    layout->addLayout(buttons);
}

} // namespace envelopia
