/*
 * Edits the sheet geometry of one label type: columns, rows, six lengths and the paper. `editType`
 * fills the fields from the stored record and `fillFromSheet` from a catalogue entry; the latter
 * changes only what the window shows. `SaveClick` reads the fields into a copy, checks it against
 * the paper and only then replaces the record and writes the file. `m_type` is -1 until a type
 * button is pressed, and each command checks that first. `m_paper` holds the paper shown, which
 * can differ from the stored one until the sheet is saved.
 */
#include "labels/ui/LabelCustomizeForm.h"

#include "core/AppContext.h"
#include "envelope/EnvelopeTypes.h"
#include "labels/LabelData.h"
#include "platform/PrintCanvas.h"
#include "labels/LabelSheetSize.h"
#include "labels/LabelTypes.h"
#include "labels/SheetCatalogue.h"
#include "labels/SheetCatalogueText.h"
#include "labels/ui/SheetChooserForm.h"
#include "labels/ui/LabelTypeButtons.h"
#include "platform/Dialogs.h"
#include "platform/HelpService.h"
#include "platform/ReportErrors.h"
#include "platform/UnsavedChanges.h"
#include "platform/ui/LengthWindowFrame.h"
#include "platform/ui/UnitSwitch.h"

#include <QFormLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace envelopia {
namespace {

// The position in this table is also the index into `m_lengths`, so filling, reading and comparing
// the fields all follow this order.
constexpr std::array<LengthField<TLabelSettings>, 6> kLengths{{
    {"edWidth", "Label Width", &TLabelSettings::LabelWidth},
    {"edHeight", "Label Height", &TLabelSettings::LabelHeight},
    {"edTop", "Top Margin", &TLabelSettings::SheetTop},
    {"edSide", "Side Margin", &TLabelSettings::SheetLeft},
    {"edGapX", "Horizontal gap", &TLabelSettings::GapX},
    {"edGapY", "Vertical gap", &TLabelSettings::GapY},
}};

// Columns and rows are whole numbers; anything else is no count.
std::optional<int> wholeNumber(const QString &text)
{
    // " 3 " gives 3, while "3.5", "three" and an empty field give nullopt. Zero and negative
    // numbers pass here and are left to the later checks.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

// Both callbacks must be set, as they are called without a test and an empty `std::function`
// throws. The catalogue is loaded in the initialiser list because the buttons below are already
// given a pointer to it.
TLabelCustomizeForm::TLabelCustomizeForm(AppContext &context, LabelData &labels, std::function<void()> adjustText,
                                         std::function<void(int)> printOutlines, QWidget *parent)
    : LengthWindow(context, parent), m_labels(labels), m_adjustText(std::move(adjustText)),
      m_printOutlines(std::move(printOutlines)),
      m_catalogue(SheetCatalogue::load(defaultSheetSources(context.folders.programFolder, context.folders.dataFolder)))
{
    setObjectName(QStringLiteral("LabelCustomizeForm"));
    setWindowTitle(QStringLiteral("Configure new label Sheet"));
    const bool metric = context.settings.flag(ConfigFlag::MetricMode);
    m_buttons = new LabelTypeButtons;
    m_buttons->refresh(labels, metric, &m_catalogue);
    connect(m_buttons, &LabelTypeButtons::typeClicked, this, &TLabelCustomizeForm::editType);

    auto *form = new QFormLayout(m_panel);
    m_columns = numberField(*form, "edColumns", QStringLiteral("Columns"));
    m_rows = numberField(*form, "edRows", QStringLiteral("Rows"));
    for (std::size_t i = 0; i < kLengths.size(); ++i)
        m_lengths[i] = numberField(*form, kLengths[i].name, QLatin1String(kLengths[i].caption));
    auto *catalogue = new QHBoxLayout;
    auto *fromCatalogue = new QPushButton(QStringLiteral("&From catalogue..."));
    fromCatalogue->setObjectName(QStringLiteral("FromCatalogueCMD"));
    fromCatalogue->setToolTip(QStringLiteral("Choose a label sheet by brand and product code (5160, L7163, 3422...)"));
    connect(fromCatalogue, &QPushButton::clicked, this, &TLabelCustomizeForm::FromCatalogueClick);
    auto *addToCatalogue = new QPushButton(QStringLiteral("&Add to catalogue..."));
    addToCatalogue->setObjectName(QStringLiteral("AddToCatalogueCMD"));
    connect(addToCatalogue, &QPushButton::clicked, this, &TLabelCustomizeForm::AddToCatalogueClick);
    catalogue->addWidget(fromCatalogue);
    catalogue->addWidget(addToCatalogue);
    form->addRow(catalogue);
    // The paper the sheet is printed on: the sheet chosen from the catalogue
    // brings its own; the sheet is checked against it.
    m_paperCaption = new QLabel;
    m_paperCaption->setObjectName(QStringLiteral("lblPaper"));
    form->addRow(QStringLiteral("Paper"), m_paperCaption);

    stackWindow(*this, [this] { m_context.help.showTopic(7); }, {m_buttons, m_units, m_panel},
                commandRow(*this, {{QStringLiteral(" &Save "), [this] { SaveClick(); }},
                                   {QStringLiteral(" &Revert to Defaults "), [this] { RevertToDefaultsClick(); }},
                                   {QStringLiteral(" &Print Label Outlines "), [this] { PrintOutlinesClick(); }}}));
}

void TLabelCustomizeForm::editType(int type)
{
    // Set first, since `showType` looks up the paper and the record by it.
    m_type = type;
    m_buttons->mark(type);
    showType();
    m_panel->show();
}

// Changes only what the window shows; the paper stored for the type stays as it is until
// `SaveClick` hands this one to `setPaper`.
void TLabelCustomizeForm::showPaper(int code)
{
    m_paper = code;
    m_paperCaption->setText(paperNameOf(code));
}

void TLabelCustomizeForm::showType()
{
    showPaper(m_labels.paperOf(m_type));
    const TLabelSettings &r = m_labels.type(m_type);
    m_columns->setText(QString::number(r.Columns));
    m_rows->setText(QString::number(r.Rows));
    for (std::size_t i = 0; i < kLengths.size(); ++i)
        m_lengths[i]->setText(m_units->shown(r.*kLengths[i].field));
}

void TLabelCustomizeForm::convertLengths(bool toMillimetres)
{
    // Only the fields that hold text are turned.
    QList<QLineEdit *> filled;
    // Columns and rows are counts without a unit, so they are not in this list.
    for (QLineEdit *field : m_lengths) {
        if (!field->text().isEmpty())
            filled << field;
    }
    convertTexts(filled, toMillimetres);
}

void TLabelCustomizeForm::SaveClick()
{
    if (m_type < 0)
        return;
    const std::optional<int> columns = wholeNumber(m_columns->text());
    const std::optional<int> rows = wholeNumber(m_rows->text());
    // Starts as a copy of the stored record, so values this window does not show are carried over,
    // and a refused sheet leaves the stored one untouched.
    TLabelSettings read = m_labels.type(m_type);
    for (std::size_t i = 0; i < kLengths.size(); ++i)
        read.*kLengths[i].field = m_units->read(m_lengths[i]->text());
    const bool metric = m_context.settings.flag(ConfigFlag::MetricMode);
    // Columns are checked before rows, and the first bad one is reported with its text. After the
    // loop both optionals are known to hold a value and can be dereferenced.
    for (const auto &[count, field] : {std::pair{columns, m_columns}, std::pair{rows, m_rows}}) {
        if (!count) {
            m_context.dialogs.inform(QStringLiteral("Error"),
                                     u'\'' + field->text() + QStringLiteral("' is not a valid integer value"));
            return;
        }
    }
    read.Columns = *columns;
    read.Rows = *rows;
    // A sheet that does not fit its paper would print labels off the page:
    // it is refused, never stored on a Yes.
    const PaperInches paper = labelPaper(m_paper, m_type == kLandscapeLabelType);
    if (const QString problem = sheetFitProblem(m_type, read, paper); !problem.isEmpty()) {
        // Decides only the title and the opening sentence; the sheet is refused whether it is too
        // big or has another problem.
        const bool tooBig = sheetTooBig(sheetExtent(read.Columns, read.Rows, read), m_paper == kA4PaperCode);
        const QString sheetName = m_paper == kA4PaperCode      ? QStringLiteral("an A4")
                                  : m_paper == kLegalPaperCode ? QStringLiteral("a legal size")
                                                               : QStringLiteral("a letter size");
        m_context.dialogs.show(
            {tooBig ? QStringLiteral("Too big") : QStringLiteral("Error"),
             (tooBig ? QStringLiteral("The size of the defined labels appear to be to big to fit ") + sheetName +
                           QStringLiteral(" sheet.\n\r")
                     : QString()) +
                 problem + u'.',
             DialogIcon::Warning, DialogButtons::Ok});
        return;
    }
    // Record and paper are both set before `SaveLabelData`, so the file is written from the new
    // sheet as a whole.
    m_labels.type(m_type) = read;
    m_labels.setPaper(m_type, m_paper);
    m_labels.SaveLabelData();
    if (m_context.dialogs.confirm(QStringLiteral("Adust text"),
                                  QStringLiteral("Do you want to adjust the text on these labels now?"),
                                  DialogButtons::YesCancel))
        m_adjustText();
    // Built again because the size of this type may have changed, which the buttons show.
    m_buttons->refresh(m_labels, metric, &m_catalogue);
    m_buttons->mark(-1);
    // `reject()` takes a hidden panel as the sign that the save went through, so it must stay
    // visible on each refusal above.
    m_panel->hide();
}

// Compares texts with what `showType` would write, so a value typed back to its old text counts as
// unchanged. The reverse holds too: a catalogue length is written with more places, so it can
// count as typed even when the length is the same.
bool TLabelCustomizeForm::sheetTyped() const
{
    if (m_type < 0 || m_panel->isHidden())
        return false;
    const TLabelSettings &r = m_labels.type(m_type);
    if (m_columns->text() != QString::number(r.Columns) || m_rows->text() != QString::number(r.Rows))
        return true;
    for (std::size_t i = 0; i < kLengths.size(); ++i) {
        if (m_lengths[i]->text() != m_units->shown(r.*kLengths[i].field))
            return true;
    }
    return m_paper != m_labels.paperOf(m_type);
}

// Qt also comes here for Escape and for closing the window from its title bar, so the question is
// asked on those ways out too.
void TLabelCustomizeForm::reject()
{
    if (sheetTyped()) {
        switch (askAboutUnsavedChanges(m_context.dialogs, QStringLiteral("The label sheet"))) {
        case UnsavedChoice::Stay:
            return;
        case UnsavedChoice::Save:
            SaveClick();
            if (!m_panel->isHidden())
                return; // refused: the window stays with the message why
            break;
        case UnsavedChoice::Discard:
            break;
        }
    }
    // Reached when nothing was typed, after a successful save and after Discard; the typed text
    // goes with the window.
    LengthWindow::reject();
}

void TLabelCustomizeForm::RevertToDefaultsClick()
{
    if (m_type < 0)
        return;
    DefaultLabelGeometry(m_labels.type(m_type), m_type, m_context.settings.flag(ConfigFlag::MetricMode));
    // Must come before `showType`, which shows the paper now stored. The record in memory is
    // changed at once, while the file waits for `SaveClick`.
    m_labels.setPaper(m_type, 0); // the mode's paper, as the defaults are made for it
    showType();
    m_context.dialogs.inform(QStringLiteral("Back to default settings"),
                             QStringLiteral(" Settings have been returned to the defailt\r\n Be sure to click on the "
                                            "SAVE button, if you want to keep the default settings"));
}

void TLabelCustomizeForm::FromCatalogueClick()
{
    if (m_type < 0)
        return;
    // The chooser is given the unit picked in this window, which need not be the program's own
    // mode.
    TSheetChooserForm chooser(m_catalogue, m_units->millimetres(), this);
    if (chooser.exec() == QDialog::Accepted && chooser.chosen())
        fillFromSheet(*chooser.chosen());
}

void TLabelCustomizeForm::fillFromSheet(const SheetEntry &entry)
{
    // A scratch record: `applySheet` works out the lengths in the record's form, gaps included,
    // and the stored sheet is not touched until `SaveClick`.
    TLabelSettings geometry;
    applySheet(entry, geometry);
    showPaper(paperCodeOf(entry.paper));
    m_columns->setText(QString::number(geometry.Columns));
    m_rows->setText(QString::number(geometry.Rows));
    // More places than the unit switch shows, so the catalogue's lengths
    // are kept as exactly as the record holds them.
    const bool mm = m_units->millimetres();
    for (std::size_t i = 0; i < kLengths.size(); ++i) {
        const double inches = geometry.*kLengths[i].field;
        // 4.0625 in is written as "4.0625", or as "103.19" in millimetres.
        m_lengths[i]->setText(QString::number(mm ? inches * 25.4 : inches, 'f', mm ? 2 : 4));
    }
}

// Takes the sheet from the fields and not from the stored record, so one that has been typed but
// not saved can be added.
void TLabelCustomizeForm::AddToCatalogueClick()
{
    if (m_type < 0)
        return;
    const std::optional<QString> name =
        m_context.dialogs.askText(QStringLiteral("Add to catalogue"),
                                  QStringLiteral("A name for this sheet (your own sheets are listed as \"Mine\"):"),
                                  QString());
    // Cancel and a blank name both end it without a message.
    if (!name || name->trimmed().isEmpty())
        return;
    SheetEntry entry;
    entry.brand = QStringLiteral("Mine");
    // `simplified` also turns tabs and line breaks inside the name into single spaces; the
    // catalogue file separates its fields by tabs and its sheets by lines.
    entry.code = name->simplified();
    entry.description = QStringLiteral("Defined in Configure new label Sheet");
    entry.paper = paperNameOf(m_paper);
    // A count that cannot be read becomes 0, and `sheetEntryProblem` below judges the entry as a
    // whole.
    entry.columns = wholeNumber(m_columns->text()).value_or(0);
    entry.rows = wholeNumber(m_rows->text()).value_or(0);
    TLabelSettings typed;
    for (std::size_t i = 0; i < kLengths.size(); ++i)
        typed.*kLengths[i].field = m_units->read(m_lengths[i]->text());
    entry.labelWidth = typed.LabelWidth;
    entry.labelHeight = typed.LabelHeight;
    entry.left = typed.SheetLeft;
    entry.top = typed.SheetTop;
    // The record keeps the gap between labels, the catalogue the step from one label to the next:
    // a width of 2.625 and a gap of 0.125 make a pitch of 2.75. The cast makes the sum in double
    // precision.
    entry.pitchX = double(typed.LabelWidth) + typed.GapX;
    entry.pitchY = double(typed.LabelHeight) + typed.GapY;
    if (const QString problem = sheetEntryProblem(entry); !problem.isEmpty()) {
        m_context.dialogs.show({QStringLiteral("Not added"), problem + u'.', DialogIcon::Warning, DialogButtons::Ok});
        return;
    }
    const QString file = defaultSheetSources(m_context.folders.programFolder, m_context.folders.dataFolder).userFile;
    // `addUserSheet` throws when the file cannot be written; the catalogue is loaded again and
    // success announced only when this reports true.
    if (reportFileErrors(m_context.dialogs, [&] { addUserSheet(file, entry); })) {
        // Loaded again from the files instead of appending the entry, because `addUserSheet` may
        // have replaced a sheet of the same name.
        m_catalogue = SheetCatalogue::load(defaultSheetSources(m_context.folders.programFolder, m_context.folders.dataFolder));
        m_context.dialogs.inform(QStringLiteral("Added to catalogue"),
                                 entry.name() + QStringLiteral(" is in the catalogue (") + file + u')');
    }
}

void TLabelCustomizeForm::PrintOutlinesClick()
{
    if (m_type < 0)
        return;
    if (!m_context.dialogs.confirm(
            QStringLiteral("Outline labels"),
            QStringLiteral("This will outline all the labels on a sheet according to the settings.\r\nUse the \"Save\" "
                           "button first, if you want recent changes to be used.\r\n\r\nPrint on plain paper, not a "
                           "label sheet. Then compare the printout with an actual label sheet.\r\nContinue?"),
            DialogButtons::YesCancel))
        return;
    // Only the type's number is handed over, so text in the fields that has not been saved does
    // not reach the printout, as the question above warns.
    m_printOutlines(m_type);
}

} // namespace envelopia
