/*
 * Lets the user pick an envelope slot or a label type, then one of its text areas, then a font. A
 * button press opens a `FontAreaChooser`, whose answer goes to `chooseEnvelopeFont` or
 * `chooseLabelFont`. These have `chooseInto` change the font inside the stored record and then
 * write the data file, so there is no separate save step. `openFontsWindow` runs the window and
 * has the main window show its slot again afterwards.
 */
#include "labels/ui/AdjFontForm.h"

#include "common/FixedText.h"
#include "core/AppContext.h"
#include "envelope/EnvelopeData.h"
#include "envelope/ui/MainForm.h"
#include "envelope/ui/SlotButtonRow.h"
#include "labels/LabelData.h"
#include "labels/LabelTypes.h"
#include "labels/ui/LabelTypeButtons.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace envelopia {
namespace {

// Gives a reference into the record itself, so that `chooseInto` changes the stored font and not a
// copy. The address font is also the answer for any value outside the enumeration.
TFontSpec &fontOf(TEnvelopeSettings &r, FontArea area)
{
    switch (area) {
    case FontArea::ReturnAddress:
        return r.ReturnFont;
    case FontArea::Note:
        return r.NoteFont;
    case FontArea::Address:
        break;
    }
    return r.AddressFont;
}

} // namespace

FontAreaChooser::FontAreaChooser(const QString &title, bool withNote, QWidget *parent) : GradientDialog(parent)
{
    setObjectName(QStringLiteral("FontAreaChooser"));
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    // The title heads the window too, and the window is wide enough for it:
    // a title bar narrower than its text cuts what the fonts are for.
    auto *heading = new QLabel(title.simplified());
    heading->setObjectName(QStringLiteral("lblHeading"));
    layout->addWidget(heading);
    setMinimumWidth(fontMetrics().horizontalAdvance(title) + 120);
    auto add = [&](const char *caption, FontArea area) {
        auto *b = new QPushButton(QString::fromLatin1(caption));
        // The area is captured by value: the lambda runs on a click, long after this constructor's
        // locals are gone.
        connect(b, &QPushButton::clicked, this, [this, area] { choose(area); });
        layout->addWidget(b);
    };
    add("Address Text", FontArea::Address);
    add("Return Address Text", FontArea::ReturnAddress);
    if (withNote)
        add("Note Text", FontArea::Note);
    auto *cancel = new QPushButton(QStringLiteral(" &Cancel "));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel);
}

void FontAreaChooser::choose(FontArea area)
{
    // Set before `accept()` ends the dialog, so a caller that sees Accepted finds the area. Cancel
    // goes through `reject` and leaves it empty.
    m_chosen = area;
    accept();
}

TAdjFontForm::TAdjFontForm(AppContext &context, EnvelopeData &envelopes, QWidget *parent)
    : GradientDialog(parent), m_context(context), m_envelopes(envelopes),
      m_labels(LabelData::shared(context))
{
    setObjectName(QStringLiteral("AdjFontForm"));
    setWindowTitle(QStringLiteral("Fonts for Envelopes and Labels"));
    auto *menus = new QMenuBar(this);
    connect(menus->addAction(QStringLiteral("&Help")), &QAction::triggered, this,
            [this] { m_context.help.showTopic(49); });
    const bool metric = context.settings.flag(ConfigFlag::MetricMode);

    // Created without a parent, like the widgets below; adding them to the window's layout makes
    // them its children, and Qt deletes them with it.
    m_slots = new SlotButtonRow;
    m_slots->refresh(envelopes, context.settings);
    connect(m_slots, &SlotButtonRow::slotClicked, this, &TAdjFontForm::envelopeClicked);

    m_sheets = new LabelTypeButtons;
    m_sheets->refresh(m_labels, metric);
    connect(m_sheets, &LabelTypeButtons::typeClicked, this, &TAdjFontForm::labelClicked);
    auto *close = new QPushButton(QStringLiteral(" &Close "));
    // Close has nothing to store or undo, as each font was written when it was chosen.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addWidget(new QLabel(QStringLiteral("Envelopes")));
    layout->addWidget(m_slots);
    layout->addWidget(new QLabel(QStringLiteral("Label sheets")));
    layout->addWidget(m_sheets);
    layout->addLayout(buttons);
}

void TAdjFontForm::envelopeClicked(int slot)
{
    FontAreaChooser chooser(QStringLiteral("Change Fonts for:  ") + m_slots->caption(slot) + QStringLiteral(" Envelope"),
                            true, this);
    // Both are tested because the area is dereferenced next, and an empty optional must not be.
    if (chooser.exec() == QDialog::Accepted && chooser.chosen())
        chooseEnvelopeFont(slot, *chooser.chosen());
}

void TAdjFontForm::labelClicked(int type)
{
    const bool metric = m_context.settings.flag(ConfigFlag::MetricMode);
    // The false leaves out the note button: a label type has fonts for the two addresses only.
    FontAreaChooser chooser(QStringLiteral("Change Fonts for:  ") + labelButtonFace(type, m_labels.type(type), metric).caption +
                                QStringLiteral(" Labels"),
                            false, this);
    if (chooser.exec() == QDialog::Accepted && chooser.chosen())
        chooseLabelFont(type, *chooser.chosen());
}

// On Cancel the font is left as it was and the result is false. Otherwise the whole specification
// is replaced, size and style included, not just the name.
bool TAdjFontForm::chooseInto(TFontSpec &font)
{
    const std::optional<TFontSpec> chosen = m_context.dialogs.chooseFont(font);
    if (!chosen)
        return false;
    font = *chosen;
    // The name is fitted to the record's fixed capacity before it is stored, so the stored name
    // may differ from the one the dialog returned.
    font.Name = fittedToSlot(font.Name, TFontSpec::NameCapacity, TextForm::MarkedSlot);
    return true;
}

void TAdjFontForm::chooseEnvelopeFont(int slot, FontArea area)
{
    chooseInto(fontOf(m_envelopes.slot(slot), area));
    // Written also when the font dialog was cancelled.
    m_envelopes.SaveEnvelopeData();
}

void TAdjFontForm::chooseLabelFont(int type, FontArea area)
{
    TLabelSettings &r = m_labels.type(type);
    // Whatever is not the return address edits the address font, so `Note` would land there too;
    // `labelClicked` does not offer it.
    chooseInto(area == FontArea::ReturnAddress ? r.ReturnFont : r.AddressFont);
    m_labels.SaveLabelData();
}

void openFontsWindow(AppContext &context, TMainForm &mainForm)
{
    TAdjFontForm form(context, mainForm.envelopes(), &mainForm);
    form.exec();
    // Runs after the modal window has closed, whichever way it was closed, because fonts may have
    // been changed and saved by then.
    mainForm.showStoredSlot();
}

} // namespace envelopia
