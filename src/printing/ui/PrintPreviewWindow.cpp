/*
 * Shows a job one page at a time and redraws that page whenever the page, the zoom or, for a
 * fitted page, the window size changes. Buttons, keys and the zoom box end in showPage() or
 * setZoom(), which settle the state and then call draw(). That asks the render callback for a
 * picture at the resolution needed and remembers the page's size in inches for the next fit.
 * Printing closes the dialog first and then runs the print callback.
 */
#include "printing/ui/PrintPreviewWindow.h"

#include "platform/ui/PlacedWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace envelopia {
namespace {

constexpr int kScreenDpi = 96;
// Percentages offered in the zoom box; 0 stands for fitting the whole page, the same meaning it
// has in m_zoom.
constexpr int kZooms[] = {0, 50, 75, 100, 150, 200};

} // namespace

// `print` may be empty, but `render` must be callable as soon as there is a page, since the
// constructor already draws.
PrintPreviewWindow::PrintPreviewWindow(const QString &title, int pages, std::function<QImage(int, int)> render,
                                       std::function<void()> print, QWidget *parent)
    : QDialog(parent), m_pages(pages), m_render(std::move(render)), m_print(std::move(print))
{
    setObjectName(QStringLiteral("PrintPreviewWindow"));
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    const auto button = [&](const QString &text, const QString &tip, auto command) {
        auto *b = new QPushButton(text);
        b->setToolTip(tip);
        // Buttons in a dialog are auto-default unless told otherwise; turned off here, so Enter
        // stays with the Print button.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, command);
        tools->addWidget(b);
        return b;
    };
    m_first = button(QStringLiteral("|<"), QStringLiteral("First page (Home)"), [this] { showPage(0); });
    m_previous = button(QStringLiteral("<"), QStringLiteral("Previous page (Page Up)"), [this] { showPage(m_page - 1); });
    m_caption = new QLabel;
    m_caption->setObjectName(QStringLiteral("lblPage"));
    tools->addWidget(m_caption);
    m_next = button(QStringLiteral(">"), QStringLiteral("Next page (Page Down)"), [this] { showPage(m_page + 1); });
    m_last = button(QStringLiteral(">|"), QStringLiteral("Last page (End)"), [this] { showPage(m_pages - 1); });
    tools->addSpacing(12);
    m_zooms = new QComboBox;
    m_zooms->setObjectName(QStringLiteral("cbZoom"));
    for (const int zoom : kZooms)
        m_zooms->addItem(zoom == 0 ? QStringLiteral("Whole page") : QStringLiteral("%1%").arg(zoom), zoom);
    // activated comes only from the user's choice, not from setCurrentIndex(), so setZoom() can
    // set the box without being called again.
    connect(m_zooms, &QComboBox::activated, this, [this](int index) { setZoom(m_zooms->itemData(index).toInt()); });
    auto *zoomLabel = new QLabel(QStringLiteral("&Zoom"));
    zoomLabel->setBuddy(m_zooms);
    tools->addWidget(zoomLabel);
    tools->addWidget(m_zooms);
    tools->addStretch(1);
    auto *printButton = new QPushButton(QStringLiteral("&Print..."));
    printButton->setObjectName(QStringLiteral("PrintCMD"));
    printButton->setDefault(true);
    connect(printButton, &QPushButton::clicked, this, &PrintPreviewWindow::PrintClick);
    auto *closeButton = new QPushButton(QStringLiteral("&Close"));
    closeButton->setAutoDefault(false);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    tools->addWidget(printButton);
    tools->addWidget(closeButton);
    column->addLayout(tools);

    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("pnlPage"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea;
    m_scroll->setWidget(m_picture);
    // The page keeps its size on a dark ground, so its edges show.
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    column->addWidget(m_scroll, 1);
    resizeForFont(*this, {720, 820}); // the page scrolls on a smaller screen
    // Has to come last: it uses the caption, the buttons, the picture and the scroll area made
    // above.
    showPage(0);
}

void PrintPreviewWindow::showPage(int page)
{
    // Callers may pass one page too far: Page Up on the first page asks for -1 and stays at 0.
    // With no pages the inner max keeps the upper bound at 0, and the caption reads "Page 0 of 0".
    m_page = std::clamp(page, 0, std::max(0, m_pages - 1));
    m_caption->setText(QStringLiteral("Page %1 of %2").arg(m_pages == 0 ? 0 : m_page + 1).arg(m_pages));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page < m_pages - 1);
    m_last->setEnabled(m_page < m_pages - 1);
    draw();
}

void PrintPreviewWindow::setZoom(int percent)
{
    // A negative percentage counts as 0, the whole page. A value that is not in the box still
    // applies; the box then keeps its entry.
    m_zoom = std::max(0, percent);
    const int index = m_zooms->findData(m_zoom);
    if (index >= 0)
        m_zooms->setCurrentIndex(index);
    draw();
}

void PrintPreviewWindow::draw()
{
    // Without pages there is no page 0 to ask the callback for.
    if (m_pages == 0) {
        m_picture->clear();
        m_shown = {};
        return;
    }
    // The page is drawn afresh at the resolution it is shown at, so text is
    // as sharp as the screen allows at any zoom.
    const qreal ratio = devicePixelRatioF();
    const auto fitting = [this] {
        // Whole page: the dots an inch that let the page fit the window.
        const QSize room = m_scroll->viewport()->size() - QSize(16, 16);
        // The tighter direction decides. With 704 x 684 left for a Letter page, 704 / 8.5 gives 82
        // and 684 / 11 gives 62, so 62 is used. The floor of 12 keeps the resolution positive in a
        // tiny window.
        return std::max(12, int(std::min(room.width() / m_pageInches.width(), room.height() / m_pageInches.height())));
    };
    int dpi = m_zoom == 0 ? fitting() : kScreenDpi * m_zoom / 100;
    // Screen dots, not layout units: 62 dpi at a ratio of 2 renders at 124, which makes a Letter
    // page 1054 x 1364 dots.
    const int rendered = std::max(12, int(dpi * ratio));
    m_shown = m_render(m_page, rendered);
    // The page's own size (a landscape envelope page, Legal) decides the
    // fit from now on; a page of another shape is drawn again to fit.
    if (!m_shown.isNull()) {
        const QSizeF inches(double(m_shown.width()) / rendered, double(m_shown.height()) / rendered);
        // The size comes from whole dots, so small differences are rounding; beyond 0.05 inch it
        // is another page shape.
        const bool reshaped = std::abs(inches.width() - m_pageInches.width()) > 0.05
                           || std::abs(inches.height() - m_pageInches.height()) > 0.05;
        m_pageInches = inches;
        // Drawn again at most once, so rounding cannot start a loop. Going from Letter to Legal in
        // the same room, 684 / 14 brings the fit down from 62 to 48. At a fixed percentage the
        // shape does not change the resolution.
        if (reshaped && m_zoom == 0) {
            dpi = fitting();
            m_shown = m_render(m_page, std::max(12, int(dpi * ratio)));
        }
    }
    QImage shown = m_shown;
    // Set on the copy, so the picture shownPicture() returns stays as rendered.
    shown.setDevicePixelRatio(ratio);
    m_picture->setPixmap(QPixmap::fromImage(shown));
    // The scroll area does not resize its widget, so the label must take the page's size here, in
    // layout units.
    m_picture->resize(shown.deviceIndependentSize().toSize());
}

void PrintPreviewWindow::PrintClick()
{
    accept();
    // Calling an empty std::function would throw.
    if (m_print)
        m_print();
}

void PrintPreviewWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(m_page + 1);
        return;
    case Qt::Key_PageUp:
        showPage(m_page - 1);
        return;
    case Qt::Key_Home:
        showPage(0);
        return;
    case Qt::Key_End:
        showPage(m_pages - 1);
        return;
    default:
        // Leaves Escape and Enter to the dialog's own handling.
        QDialog::keyPressEvent(event);
    }
}

void PrintPreviewWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A percentage does not depend on the window's size, so only the fitted page is drawn again.
    if (m_zoom == 0)
        draw();
}

} // namespace envelopia
