/*
 * Shows six page lengths, kept in twips, as centimetres or inches and turns the fields back into a
 * page on request. The constructor keeps a copy of the page it was given, and page() compares the
 * fields with that copy to tell changed lengths from untouched ones. Choosing a named paper only
 * fills in the width and height fields, so the fields, not the paper list, decide the result.
 */
#include "letterwriter/ui/PageSetupForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

namespace envelopia {

namespace {

struct Paper {
    const char *name;
    int width; // twips
    int height;
};

// A twip is 1/1440 inch, so 8.5 inches is 12240; the metric sizes are rounded to whole twips. The
// paper list is filled in this order, and its indexes are used directly on this table.
const Paper kPapers[] = {
    {"Letter (8.5 x 11 in)", 12240, 15840}, {"Legal (8.5 x 14 in)", 12240, 20160},
    {"A4 (210 x 297 mm)", 11906, 16838},    {"A5 (148 x 210 mm)", 8391, 11906},
    {"Executive (7.25 x 10.5 in)", 10440, 15120},
};

constexpr double kTwipsPerCm = 1440 / 2.54;

} // namespace

PageSetupForm::PageSetupForm(const LetterPage &page, bool metric, QWidget *parent)
    : QDialog(parent), m_metric(metric), m_page(page)
{
    setWindowTitle(QStringLiteral("Page Setup"));
    m_paper = new QComboBox(this);
    for (const Paper &p : kPapers)
        m_paper->addItem(QString::fromLatin1(p.name));
    m_paper->addItem(QStringLiteral("Custom"));
    m_width = field(page.width);
    m_height = field(page.height);
    m_left = field(page.left);
    m_right = field(page.right);
    m_top = field(page.top);
    m_bottom = field(page.bottom);
    // Custom, the last entry, stays chosen unless both sides are within 2 twips of a named size:
    // 11905 x 16837 still counts as A4.
    int chosen = m_paper->count() - 1;
    for (int i = 0; i < int(std::size(kPapers)); ++i) {
        if (std::abs(kPapers[i].width - page.width) <= 2 && std::abs(kPapers[i].height - page.height) <= 2)
            chosen = i;
    }
    m_paper->setCurrentIndex(chosen);
    // Connected only after the first selection, so that opening the form does not overwrite the
    // page's own lengths with the table's.
    connect(m_paper, &QComboBox::currentIndexChanged, this, &PageSetupForm::paperChosen);

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Paper:"), m_paper);
    form->addRow(QStringLiteral("&Width:"), m_width);
    form->addRow(QStringLiteral("&Height:"), m_height);
    form->addRow(QStringLiteral("&Left margin:"), m_left);
    form->addRow(QStringLiteral("&Right margin:"), m_right);
    form->addRow(QStringLiteral("&Top margin:"), m_top);
    form->addRow(QStringLiteral("&Bottom margin:"), m_bottom);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

QString PageSetupForm::unitName() const
{
    return m_metric ? QStringLiteral("cm") : QStringLiteral("inch");
}

QDoubleSpinBox *PageSetupForm::field(double twips)
{
    auto *box = new QDoubleSpinBox(this);
    // Decimals are set before the value, which the box rounds to them: 2000 twips shows as 1.389
    // inches, but would be 1.39 with the default two.
    box->setDecimals(m_metric ? 2 : 3);
    box->setRange(0, m_metric ? 55.88 : 22);
    box->setSingleStep(m_metric ? 0.1 : 0.125);
    box->setSuffix(QLatin1Char(' ') + unitName());
    box->setValue(twips / (m_metric ? kTwipsPerCm : 1440.0));
    return box;
}

void PageSetupForm::paperChosen(int index)
{
    // Custom has the index just past the table and leaves the fields as they are; -1 means no
    // selection.
    if (index < 0 || index >= int(std::size(kPapers)))
        return;
    const double unit = m_metric ? kTwipsPerCm : 1440.0;
    m_width->setValue(kPapers[index].width / unit);
    m_height->setValue(kPapers[index].height / unit);
}

LetterPage PageSetupForm::page() const
{
    const double unit = m_metric ? kTwipsPerCm : 1440.0;
    // A field left as shown keeps its exact twips: the shown value is
    // rounded, and OK without a change must not move the page.
    const auto twips = [unit](const QDoubleSpinBox *box, int original) {
        // Both sides are rounded alike. In centimetres 1000 twips shows as 1.76, which would
        // convert back to 998.
        if (box->value() == box->valueFromText(box->textFromValue(original / unit)))
            return original;
        return int(std::lround(box->value() * unit));
    };
    LetterPage p = m_page;
    p.width = twips(m_width, m_page.width);
    p.height = twips(m_height, m_page.height);
    p.left = twips(m_left, m_page.left);
    p.right = twips(m_right, m_page.right);
    p.top = twips(m_top, m_page.top);
    p.bottom = twips(m_bottom, m_page.bottom);
    return p.sane();
}

} // namespace envelopia
