/*
 * Explains what a saved layout keeps and lets the user go on or cancel. explainLayoutSaving is the
 * way in: it builds the form only while the caller's switch is on, and the check box writes
 * straight to that switch.
 */
#include "envelope/ui/LayerInfoForm.h"

#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {

TLayerInfoForm::TLayerInfoForm(bool &explain, QWidget *parent) : GradientDialog(parent)
{
    setObjectName(QStringLiteral("LayerInfoForm"));
    setWindowTitle(QStringLiteral("Layer Info"));
    auto *heading = new QLabel(QStringLiteral("   What is saved in a layout?"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto *text = new QLabel(normalizeLineBreaks(QStringLiteral(
        " \r\n The design is saved. The address is NOT saved.\r\n\r\n What is Saved:\r\n\r\n 1. The logo and it's size "
        "and position.(if a logo is used)\r\n\r\n 2. The return address and it's position. (if a return address  "
        "used)\r\n\r\n 3. The position of the barcode. (if a barcode is used)\r\n\r\n 4. The position of the address "
        "(the address itself is not saved)\r\n\r\n 5. The font, font color, and font size used in each of the text "
        "elements")));
    text->setObjectName(QStringLiteral("lblInfo"));
    m_dontShow = new QCheckBox(QStringLiteral(" Don't show this again this session "));
    // Set before the signal is connected, so showing the present state does not write to the
    // switch.
    m_dontShow->setChecked(!explain);
    // The lambda keeps a reference to the caller's variable, which must outlive the form. The
    // switch changes at the tick itself, so it holds even if the user then cancels.
    connect(m_dontShow, &QCheckBox::toggled, this, [&explain](bool ticked) { explain = !ticked; });
    auto *go = new QPushButton(QStringLiteral("&Continue"));
    go->setDefault(true);
    connect(go, &QPushButton::clicked, this, &QDialog::accept);
    auto *cancel = new QPushButton(QStringLiteral("Cance&l"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_dontShow);
    buttons->addStretch(1);
    buttons->addWidget(go);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(text, 1);
    layout->addLayout(buttons);
}

bool explainLayoutSaving(bool &explain, QWidget *parent)
{
    // With the switch off the save goes on unasked. Otherwise only Continue gives true; Cancel,
    // Escape or closing the window gives false.
    if (!explain)
        return true;
    TLayerInfoForm form(explain, parent);
    return form.exec() == QDialog::Accepted;
}

} // namespace envelopia
