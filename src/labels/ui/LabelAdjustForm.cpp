#include "labels/ui/LabelAdjustForm.h"

#include "common/Units.h"
#include "core/AppContext.h"
#include "labels/LabelData.h"
#include "labels/LabelTypes.h"
#include "labels/ui/LabelTypeButtons.h"
#include "platform/HelpService.h"
#include "platform/ui/NumberEntry.h"
#include "platform/ui/UnitSwitch.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {
namespace {

struct TextMargin {
    const char *name;
    const char *caption;
    float TLabelSettings::*field;
};

constexpr std::array<TextMargin, 4> kMargins{{
    {"edRetTop", "Return Address Top Margin", &TLabelSettings::ReturnTop},
    {"edRetLeft", "Return Address Left Margin", &TLabelSettings::ReturnLeft},
    {"edAddTop", "Address Top Margin", &TLabelSettings::AddressTop},
    {"edAddLeft", "Address Left Margin", &TLabelSettings::AddressLeft},
}};

} // namespace

TLabelAdjustForm::TLabelAdjustForm(AppContext &context, LabelData &labels, QWidget *parent)
    : GradientDialog(parent), m_context(context), m_labels(labels)
{
    setObjectName(QStringLiteral("LabelAdjustForm"));
    setWindowTitle(QStringLiteral("Set Text Margins"));
    auto *menus = new QMenuBar(this);
    connect(menus->addAction(QStringLiteral("&Help")), &QAction::triggered, this,
            [this] { m_context.help.showTopic(54); });
    const bool metric = context.settings.flag(ConfigFlag::MetricMode);
    m_buttons = new LabelTypeButtons;
    m_buttons->refresh(labels, metric);
    connect(m_buttons, &LabelTypeButtons::typeClicked, this, &TLabelAdjustForm::editType);
    m_caption = new QLabel(QStringLiteral("Select a label to adjust"));
    m_caption->setObjectName(QStringLiteral("lblCaption"));

    m_units = new UnitSwitch(metric);
    connect(m_units, &UnitSwitch::switched, this, &TLabelAdjustForm::convertEntries);

    m_panel = new QWidget;
    auto *form = new QFormLayout(m_panel);
    for (std::size_t i = 0; i < kMargins.size(); ++i) {
        auto *field = new QLineEdit;
        field->setObjectName(QLatin1String(kMargins[i].name));
        acceptNumberKeysOnly(field);
        form->addRow(QLatin1String(kMargins[i].caption), field);
        m_entries[i] = field;
    }
    m_panel->hide();

    auto button = [this](const char *caption, void (TLabelAdjustForm::*command)()) {
        auto *b = new QPushButton(QString::fromLatin1(caption));
        connect(b, &QPushButton::clicked, this, command);
        return b;
    };
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(button(" &Save ", &TLabelAdjustForm::SaveClick));
    buttons->addWidget(button(" &Revert to Defaults ", &TLabelAdjustForm::RevertToDefaultsClick));
    buttons->addStretch(1);
    auto *close = new QPushButton(QStringLiteral(" &Close "));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(m_buttons);
    layout->addWidget(m_caption);
    layout->addWidget(m_units);
    layout->addWidget(m_panel);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

QLineEdit *TLabelAdjustForm::entry(const QString &name) const
{
    for (QLineEdit *field : m_entries) {
        if (field->objectName() == name)
            return field;
    }
    return nullptr;
}

void TLabelAdjustForm::editType(int type)
{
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
    const TLabelSettings &r = m_labels.type(m_type);
    for (std::size_t i = 0; i < kMargins.size(); ++i)
        m_entries[i]->setText(m_units->shown(r.*kMargins[i].field));
}

void TLabelAdjustForm::setMillimetres(bool on)
{
    m_units->setMillimetres(on);
}

void TLabelAdjustForm::convertEntries(bool toMillimetres)
{
    if (m_panel->isHidden())
        return;
    convertTexts({m_entries.begin(), m_entries.end()}, toMillimetres);
}

void TLabelAdjustForm::SaveClick()
{
    if (m_type < 0)
        return;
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
    DefaultLabelContent(m_labels.type(m_type), m_type, m_context.settings.flag(ConfigFlag::MetricMode));
    showType();
}

} // namespace envelopia
