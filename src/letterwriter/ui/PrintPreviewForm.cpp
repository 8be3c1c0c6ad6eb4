/*
 * Shows one page picture at a time from a list that the source's render function draws. A zoom
 * change goes through render(), which has all the pages drawn again at the new resolution and then
 * calls showPage(); paging calls showPage() alone and reuses the list. Page numbers count from 1,
 * and render() keeps the current one within the pages it received.
 */
#include "letterwriter/ui/PrintPreviewForm.h"

#include "platform/ui/PlacedWindow.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace envelopia {

namespace {

// In percent and ascending: zoomIn() and zoomOut() rely on this order to find the nearest step.
constexpr int kZoomSteps[] = {10, 25, 50, 75, 100, 150, 200, 300};
constexpr int kScreenDpi = 96;

} // namespace

PrintPreviewForm::PrintPreviewForm(PreviewSource source, QWidget *parent)
    : QDialog(parent), m_source(std::move(source))
{
    setWindowTitle(QStringLiteral("Print Preview"));
    resizeForFont(*this, {440, 460});
    auto *tools = new QToolBar(this);
    tools->setMovable(false);
    tools->setFloatable(false);
    tools->setStyleSheet(QStringLiteral("QToolButton { padding: 1px 1px; }"));
    tools->addAction(QStringLiteral("Exit"), this, &QDialog::accept);
    tools->addAction(QStringLiteral("Print"), this, [this] {
        // The source may leave its functions unset, and calling an empty std::function throws.
        if (m_source.print)
            m_source.print();
    });
    tools->addAction(QStringLiteral("Print Setup"), this, [this] {
        if (m_source.printSetup)
            m_source.printSetup();
    });
    tools->addAction(QStringLiteral("Zoom In"), this, &PrintPreviewForm::zoomIn);
    tools->addAction(QStringLiteral("Zoom Out"), this, &PrintPreviewForm::zoomOut);
    tools->addAction(QStringLiteral("Next Page"), this, &PrintPreviewForm::nextPage);
    tools->addAction(QStringLiteral("Prior Page"), this, &PrintPreviewForm::priorPage);
    // The zoom and page labels sit on a line of their own below the pages:
    // the window is too narrow for them beside seven buttons.
    m_zoomLabel = new QLabel(this);
    m_pageLabel = new QLabel(this);
    auto *labels = new QHBoxLayout;
    labels->setContentsMargins(6, 2, 6, 2);
    labels->addWidget(new QLabel(QStringLiteral("Zoom:"), this));
    labels->addWidget(m_zoomLabel);
    labels->addSpacing(16);
    labels->addWidget(new QLabel(QStringLiteral("Page:"), this));
    labels->addWidget(m_pageLabel);
    labels->addStretch();

    m_area = new QScrollArea(this);
    m_area->setAlignment(Qt::AlignCenter);
    // The label keeps its own size instead of being stretched to the area, so a page larger than
    // the window gets scroll bars. showPage() must therefore resize it for each picture.
    m_area->setWidgetResizable(false);
    m_area->setBackgroundRole(QPalette::Dark);
    m_picture = new QLabel;
    m_area->setWidget(m_picture);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(tools);
    layout->addWidget(m_area);
    layout->addLayout(labels);
    m_page = std::max(1, m_source.caretPage);
    // Comes last because it fills the labels and the picture made above.
    render();
}

void PrintPreviewForm::render()
{
    // Whole dots per inch: 50% gives 48, and 10% gives 9, the fraction being dropped.
    m_pages = m_source.render ? m_source.render(kScreenDpi * m_zoom / 100) : QList<QImage>();
    m_zoomLabel->setText(QString::number(m_zoom) + QLatin1Char('%'));
    // With no pages the upper bound is still 1, as std::clamp needs a range that is not reversed;
    // the label then reads 1 over an empty picture.
    showPage(std::clamp(m_page, 1, std::max(1, pageCount())));
}

// Draws the frames on a copy, so the pages in the list stay unmarked and can be shown again.
QImage PrintPreviewForm::shownPage() const
{
    if (m_pages.isEmpty())
        return {};
    QImage page = m_pages.at(m_page - 1).convertToFormat(QImage::Format_RGB32);
    QPainter p(&page);
    p.setPen(QPen(Qt::black, 1));
    // A one-dot outline reaches one dot beyond the rectangle's width and height, hence the -1 to
    // keep it on the page.
    p.drawRect(page.rect().adjusted(0, 0, -1, -1));
    if (m_page == m_source.caretPage) {
        p.setPen(QPen(Qt::red, 3));
        // The pen is three dots wide and centred on its line, so the line runs one dot inside the
        // edge. On a page 100 dots wide it covers columns 0 to 2 and 97 to 99, hiding the black
        // frame.
        p.drawRect(page.rect().adjusted(1, 1, -2, -2));
    }
    return page;
}

void PrintPreviewForm::showPage(int page)
{
    m_page = page;
    m_pageLabel->setText(QString::number(m_page));
    m_picture->setPixmap(QPixmap::fromImage(shownPage()));
    m_picture->adjustSize();
}

void PrintPreviewForm::zoomIn()
{
    // The first larger step is the next one up, 50 to 75; at 300 none is found and nothing is
    // drawn again.
    for (int step : kZoomSteps) {
        if (step > m_zoom) {
            m_zoom = step;
            render();
            return;
        }
    }
}

void PrintPreviewForm::zoomOut()
{
    // Searched from the largest down, so the first smaller step is the nearest: 50 goes to 25, and
    // 10 stays.
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it) {
        if (*it < m_zoom) {
            m_zoom = *it;
            render();
            return;
        }
    }
}

void PrintPreviewForm::nextPage()
{
    if (m_page < pageCount())
        showPage(m_page + 1);
}

void PrintPreviewForm::priorPage()
{
    if (m_page > 1)
        showPage(m_page - 1);
}

} // namespace envelopia
