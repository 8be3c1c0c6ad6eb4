#include "labels/ui/SheetMiniatureView.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <utility>

namespace envelopia {

SheetMiniatureView::SheetMiniatureView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlSheet"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Label sheet"));
}

namespace {

// A colour between two others (0: `from`, 1: `to`): the miniature's shades
// between the palette's paper and ink, light or dark alike.
QColor between(const QColor &from, const QColor &to, double part)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * part),
                            float(from.greenF() + (to.greenF() - from.greenF()) * part),
                            float(from.blueF() + (to.blueF() - from.blueF()) * part));
}

} // namespace

void SheetMiniatureView::build(const TLabelSettings &record)
{
    // The old panels leave the list and stop reporting before they go: the
    // events of their destruction are none of the filter's business.
    const QList<QLabel *> old = std::exchange(m_labels, {});
    for (QLabel *panel : old)
        panel->removeEventFilter(this);
    qDeleteAll(old);
    const SheetMiniature plan = sheetMiniature(record);
    m_startAt = std::min(m_startAt, std::max(1, int(plan.labels.size())));
    m_columns = std::max(1, record.Columns);
    m_marked = std::clamp(m_marked, 1, std::max(1, int(plan.labels.size())));
    setFixedSize(plan.sheet);
    QFont small(QStringLiteral("Arial"));
    small.setPointSize(6);
    for (int i = 0; i < plan.labels.size(); ++i) {
        auto *panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("label%1").arg(i + 1));
        panel->setGeometry(plan.labels[i]);
        panel->setAlignment(Qt::AlignCenter);
        panel->setFont(small);
        panel->setFrameShape(QFrame::Box);
        panel->setAutoFillBackground(true);
        panel->installEventFilter(this);
        panel->show();
        m_labels << panel;
        show(i + 1, QString());
    }
}

void SheetMiniatureView::show(int n, const QString &text)
{
    QLabel *panel = label(n);
    if (!panel)
        return;
    const bool used = n < m_startAt && text.isEmpty();
    panel->setText(used ? QStringLiteral("used") : text);
    panel->setToolTip(used ? QStringLiteral("Used: the lists start at label %1").arg(m_startAt) : QString());
    paintLabel(n);
}

void SheetMiniatureView::paintLabel(int n)
{
    QLabel *panel = label(n);
    if (!panel)
        return;
    // Paper for an empty label, a shade for a placed one, a darker one with
    // the paper's colour as ink for a used one; the marked label in the
    // selection's colours while the sheet has the keyboard.
    const QPalette own = palette();
    const QColor paper = own.color(QPalette::Base);
    const QColor ink = own.color(QPalette::Text);
    const bool used = n < m_startAt && panel->text() == QLatin1String("used");
    const bool placed = !used && !panel->text().isEmpty();
    QPalette colours = panel->palette();
    QColor back = used ? between(paper, ink, 0.5) : placed ? between(paper, ink, 0.25) : paper;
    QColor front = used ? paper : ink;
    if (n == m_marked && hasFocus()) {
        back = own.color(QPalette::Highlight);
        front = own.color(QPalette::HighlightedText);
    }
    colours.setColor(QPalette::Window, back);
    colours.setColor(QPalette::WindowText, front);
    panel->setPalette(colours);
}

void SheetMiniatureView::mark(int n)
{
    const int before = std::exchange(m_marked, std::clamp(n, 1, std::max(1, labels())));
    paintLabel(before);
    paintLabel(m_marked);
}

void SheetMiniatureView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        mark(m_marked - 1);
        break;
    case Qt::Key_Right:
        mark(m_marked + 1);
        break;
    case Qt::Key_Up:
        if (m_marked - m_columns >= 1)
            mark(m_marked - m_columns);
        break;
    case Qt::Key_Down:
        if (m_marked + m_columns <= labels())
            mark(m_marked + m_columns);
        break;
    case Qt::Key_Home:
        mark(1);
        break;
    case Qt::Key_End:
        mark(labels());
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (label(m_marked))
            emit clicked(m_marked);
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (label(m_marked))
            emit doubleClicked(m_marked);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void SheetMiniatureView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    paintLabel(m_marked);
}

void SheetMiniatureView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    paintLabel(m_marked);
}

void SheetMiniatureView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        for (int n = 1; n <= labels(); ++n)
            paintLabel(n);
    }
}

void SheetMiniatureView::setStartAt(int startAt)
{
    const int before = m_startAt;
    m_startAt = std::clamp(startAt, 1, std::max(1, labels()));
    // Only the labels whose state changed are drawn again; placed ones keep
    // their text.
    for (int n = std::min(before, m_startAt); n < std::max(before, m_startAt); ++n) {
        show(n, text(n));
    }
}

QString SheetMiniatureView::text(int n) const
{
    const QLabel *panel = label(n);
    if (!panel || (n < m_startAt && panel->text() == QLatin1String("used")))
        return QString();
    return panel->text();
}

bool SheetMiniatureView::eventFilter(QObject *watched, QEvent *event)
{
    const int n = int(m_labels.indexOf(static_cast<QLabel *>(watched))) + 1;
    if (n > 0 && event->type() == QEvent::MouseButtonDblClick) {
        // The release that ends the double click belongs to it, not to a
        // new click that would place the address again.
        m_releaseEndsDoubleClick = true;
        emit doubleClicked(n);
        return true;
    }
    if (n > 0 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (!std::exchange(m_releaseEndsDoubleClick, false))
            emit clicked(n);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace envelopia
