/*
 * Lets the user find a label sheet by typing and see it drawn before choosing it. Each change of
 * the search text queries the catalogue again and refills the list; the selected row then drives
 * the drawing and the size text. List rows and the entries kept from the last search share one
 * index, so both must be replaced together. Choosing copies the selected entry and closes the
 * dialog as accepted, while cancelling leaves no entry behind.
 */
#include "labels/ui/SheetChooserForm.h"

#include "labels/LabelSheetSize.h"

#include "platform/ui/PlacedWindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {

// The sheet drawn to scale: the paper white, each label outlined with its
// corners rounded as the sheet's are.
class SheetPreview : public QWidget {
public:
    SheetPreview()
    {
        setObjectName(QStringLiteral("SheetPreview"));
        setMinimumSize(170, 220);
    }
    void setSheet(const std::optional<SheetEntry> &entry)
    {
        m_entry = entry;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // With no entry the widget stays blank, as after a search that finds nothing.
        if (!m_entry)
            return;
        const SheetEntry &e = *m_entry;
        const PaperInches inches = labelPaper(paperCodeOf(e.paper), false);
        const QSizeF paper(inches.width, inches.height);
        // The tighter direction decides the scale, and 8 pixels are kept free for a margin. For
        // 8.5 x 11 inch paper in a 170 x 220 widget: 162 / 8.5 = 19.06 and 212 / 11 = 19.27, so
        // 19.06 pixels per inch is used.
        const double scale = std::min((width() - 8) / paper.width(), (height() - 8) / paper.height());
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Centres the paper; everything drawn after this is measured from the paper's top left
        // corner.
        p.translate((width() - paper.width() * scale) / 2, (height() - paper.height() * scale) / 2);
        p.setPen(QPen(Qt::darkGray, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0, 0, paper.width() * scale, paper.height() * scale));
        p.setPen(QPen(Qt::darkBlue, 1));
        p.setBrush(QColor(230, 236, 250));
        const double radius = e.cornerRadius * scale;
        for (int row = 0; row < e.rows; ++row) {
            // Labels step by the pitch, not by their own size, so gaps between them show. With
            // left 0.2 and pitchX 2.75, column 2 starts at 0.2 + 5.5 = 5.7 inches.
            for (int column = 0; column < e.columns; ++column)
                p.drawRoundedRect(QRectF((e.left + column * e.pitchX) * scale, (e.top + row * e.pitchY) * scale,
                                         e.labelWidth * scale, e.labelHeight * scale),
                                  radius, radius);
        }
    }

private:
    std::optional<SheetEntry> m_entry;
};

// The catalogue is held by reference and searched again on each edit, so it must outlive the
// dialog.
TSheetChooserForm::TSheetChooserForm(const SheetCatalogue &catalogue, bool millimetres, QWidget *parent)
    : GradientDialog(parent), m_catalogue(catalogue), m_millimetres(millimetres)
{
    setObjectName(QStringLiteral("SheetChooserForm"));
    setWindowTitle(QStringLiteral("Label sheets by product code"));
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("edSearch"));
    m_search->setPlaceholderText(QStringLiteral("Brand, product code or size, e.g. 5160 or L7163"));
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, this, &TSheetChooserForm::refill);
    // Enter in the search box chooses the sheet shown first, never a button.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        // A row the user has already moved to is kept. With no results there is still no current
        // row, and ChooseClick leaves the dialog open.
        if (m_results->count() > 0 && m_results->currentRow() < 0)
            m_results->setCurrentRow(0);
        ChooseClick();
    });
    m_results = new QListWidget;
    m_results->setObjectName(QStringLiteral("lbSheets"));
    m_results->setUniformItemSizes(true);
    connect(m_results, &QListWidget::currentRowChanged, this, &TSheetChooserForm::showSelected);
    connect(m_results, &QListWidget::itemActivated, this, &TSheetChooserForm::ChooseClick);
    m_preview = new SheetPreview;
    m_size = new QLabel;
    m_size->setObjectName(QStringLiteral("lbSize"));
    m_size->setWordWrap(true);
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("lbCount"));
    m_count->setWordWrap(true);

    auto *choose = new QPushButton(QStringLiteral(" &Use this Sheet "));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the search
    // box would then press one.
    choose->setAutoDefault(false);
    connect(choose, &QPushButton::clicked, this, &TSheetChooserForm::ChooseClick);
    auto *cancel = new QPushButton(QStringLiteral(" &Cancel "));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *right = new QVBoxLayout;
    right->addWidget(m_preview, 1);
    right->addWidget(m_size);
    auto *lists = new QHBoxLayout;
    lists->addWidget(m_results, 2);
    lists->addLayout(right, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_count);
    buttons->addStretch(1);
    buttons->addWidget(choose);
    buttons->addWidget(cancel);
    // Installing the layout on the dialog gives the widgets created above their parent, which
    // deletes them with it.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_search);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resizeForFont(*this, {720, 440});
    // Comes last because it writes to the list, count, preview and size widgets; the empty search
    // text gives the first list.
    refill();
}

void TSheetChooserForm::refill()
{
    // Replaced before the rows are, so a row change signalled during the refill looks up the new
    // results.
    m_shown = m_catalogue.search(m_search->text());
    m_results->clear();
    for (const SheetEntry &e : std::as_const(m_shown))
        m_results->addItem(QStringLiteral("%1  -  %2, %3 x %4, %5  -  %6")
                               .arg(e.name(), e.paper)
                               .arg(e.columns)
                               .arg(e.rows)
                               .arg(sheetLabelSize(e, m_millimetres), e.description));
    // A catalogue file that could not be read is named, so its sheets'
    // absence is explained.
    QString count = QStringLiteral("%1 of %2 sheets").arg(m_shown.size()).arg(m_catalogue.entries().size());
    if (!m_catalogue.problems().isEmpty())
        count += QStringLiteral("; ") + m_catalogue.problems().join(QStringLiteral("; "));
    m_count->setText(count);
    if (!m_shown.isEmpty())
        m_results->setCurrentRow(0);
    // Needed when nothing matched: no row is selected then, and this call clears the previous
    // sheet's drawing and size.
    showSelected();
}

void TSheetChooserForm::showSelected()
{
    const int row = m_results->currentRow();
    // The current row is -1 when nothing is selected.
    if (row < 0 || row >= m_shown.size()) {
        m_preview->setSheet(std::nullopt);
        m_size->clear();
        return;
    }
    const SheetEntry &e = m_shown[row];
    m_preview->setSheet(e);
    m_size->setText(QStringLiteral("%1\n%2 labels of %3 on %4 paper").arg(e.name()).arg(e.labels()).arg(
        sheetLabelSize(e, m_millimetres), e.paper));
}

QString TSheetChooserForm::sizeText() const
{
    return m_size->text();
}

void TSheetChooserForm::ChooseClick()
{
    const int row = m_results->currentRow();
    if (row < 0 || row >= m_shown.size())
        return;
    // A copy, so the choice doesn't depend on the result list; it is set before accept() so the
    // caller finds it once the dialog closes.
    m_chosen = m_shown[row];
    accept();
}

} // namespace envelopia
