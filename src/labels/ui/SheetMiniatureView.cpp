#include "labels/ui/SheetMiniatureView.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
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
    panel->setText(text);
    QPalette colours = panel->palette();
    colours.setColor(QPalette::Window, text.isEmpty() ? QColor(Qt::white) : QColor(192, 192, 192));
    panel->setPalette(colours);
}

QString SheetMiniatureView::text(int n) const
{
    const QLabel *panel = label(n);
    return panel ? panel->text() : QString();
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
