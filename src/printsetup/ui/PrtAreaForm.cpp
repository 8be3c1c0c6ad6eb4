/*
 * Shows how far from the top and left edges the current printer starts to print. The constructor
 * builds the window with an empty, hidden result panel; CalculateClick asks the printer service
 * for the offset, fills the labels and shows the panel. The text methods read those labels, so
 * they give empty strings until the first calculation. Choosing another printer from the menu does
 * not refresh the figures; the button has to be pressed again.
 */
#include "printsetup/ui/PrtAreaForm.h"

#include "common/Units.h"
#include "platform/HelpService.h"
#include "printsetup/PrinterService.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace envelopia {
namespace {

// A sheet with a grey band along its edges: the part a printer cannot reach.
QPixmap unprintableBandPicture()
{
    QPixmap picture(90, 116);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 0, 90, 116), QColor(190, 190, 190));
    // The white sheet leaves a band of 8 pixels on each side: 90 - 2 x 8 = 74 wide and 116 - 2 x 8
    // = 100 high.
    painter.fillRect(QRect(8, 8, 74, 100), Qt::white);
    painter.setPen(Qt::black);
    // With a pen one pixel wide, drawRect covers one pixel more than the rectangle's size, so 89 x
    // 115 reaches the last column and row of the 90 x 116 picture. For the same reason the dashed
    // frame below uses 73 x 99 to lie on the rim of the white area.
    painter.drawRect(QRect(0, 0, 89, 115));
    painter.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    painter.drawRect(QRect(8, 8, 73, 99));
    return picture;
}

QString inUnit(int pixels, int pixelsPerInch, bool metric)
{
    // A resolution of zero or less gives a length of 0 and avoids the division. Otherwise 50
    // pixels at 200 per inch are 0.25 inch. The length is passed on in inches for both units; the
    // metric flag selects the formatting and the suffix.
    const double inches = pixelsPerInch > 0 ? DeviceToInches(pixels, pixelsPerInch) : 0.0;
    return FormatUnitsFine(metric, inches) + (metric ? QStringLiteral(" mm") : QStringLiteral(" inches"));
}

} // namespace

TPrtAreaForm::TPrtAreaForm(PrinterService &printers, bool metric, HelpService &help,
                           std::function<void()> printerSetup, QWidget *parent)
    : GradientDialog(parent), m_printers(printers), m_metric(metric)
{
    setObjectName(QStringLiteral("PrtAreaForm"));
    setWindowTitle(QStringLiteral("Printable Area"));
    auto *menus = new QMenuBar(this);
    QMenu *file = menus->addMenu(QStringLiteral("&File"));
    // The callback is copied into the handler, so it may outlive the constructor's argument. It
    // must not be empty, since calling an empty std::function throws.
    connect(file->addAction(QStringLiteral("&Printer Setup")), &QAction::triggered, this,
            [printerSetup] { printerSetup(); });
    connect(menus->addAction(QStringLiteral("&Help")), &QAction::triggered, this, [&help] { help.showTopic(53); });

    auto *explanation = new QLabel(QStringLiteral(
        "   All printers have areas around the edge of the paper on which they can't print. \n"
        "   These uprintable areas differ in size with each printer.\n"
        "   You should avoid putting text or graphics into these areas.\n"
        "   Use this form to calculate those areas."));
    auto *picture = new QLabel;
    picture->setPixmap(unprintableBandPicture());

    m_result = new QWidget;
    m_result->setObjectName(QStringLiteral("pnlResult"));
    m_printer = new QLabel;
    m_top = new QLabel;
    m_left = new QLabel;
    auto *result = new QFormLayout(m_result);
    result->addRow(QStringLiteral("Current Printer:"), m_printer);
    result->addRow(QStringLiteral("Top:"), m_top);
    result->addRow(QStringLiteral("Left:"), m_left);
    // An explicit hide keeps the panel out of sight when the window itself is shown; without it
    // the empty rows would appear before any calculation.
    m_result->hide();

    auto *calculate = new QPushButton(QStringLiteral(" Calculate &Unprintable Area "));
    connect(calculate, &QPushButton::clicked, this, &TPrtAreaForm::CalculateClick);
    auto *close = new QPushButton(QStringLiteral(" &Close "));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(explanation, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(calculate);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(top);
    layout->addWidget(m_result);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

// Reads the printer's name and offset afresh on each click. The vertical offset goes to Top and
// the horizontal one to Left, both converted with the same resolution. The panel is shown last,
// when its labels are filled.
void TPrtAreaForm::CalculateClick()
{
    m_printer->setText(u' ' + m_printers.currentPrinter());
    const PrintingOffset offset = m_printers.printingOffset();
    m_top->setText(inUnit(offset.y, offset.pixelsPerInch, m_metric));
    m_left->setText(inUnit(offset.x, offset.pixelsPerInch, m_metric));
    m_result->show();
}

// The text carries the leading blank that CalculateClick puts before the printer's name, so a
// comparison has to allow for it.
QString TPrtAreaForm::printerText() const
{
    return m_printer->text();
}

// The number comes with its unit, " mm" or " inches", as does the one from leftText.
QString TPrtAreaForm::topText() const
{
    return m_top->text();
}

QString TPrtAreaForm::leftText() const
{
    return m_left->text();
}

} // namespace envelopia
