#include "labels/ui/SheetMiniatureView.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <utility>

namespace envelopia {

SheetMiniatureView::SheetMiniatureView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlSheet"));
    setAutoFillBackground(true);
    QPalette sheet = palette();
    sheet.setColor(QPalette::Window, QColor(235, 235, 235));
    setPalette(sheet);
}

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
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, used             ? QColor(128, 128, 128)
                                       : text.isEmpty() ? QColor(Qt::white)
                                                        : QColor(192, 192, 192));
    colours.setColor(QPalette::WindowText, used ? QColor(Qt::white) : QColor(Qt::black));
    panel->setPalette(colours);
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
