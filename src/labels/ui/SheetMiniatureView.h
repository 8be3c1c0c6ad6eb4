#pragma once
// The sheet miniature: one small panel per label, numbered row by row; a
// click assigns the address box to a label, a double click empties it. From
// the keyboard the arrows move a marked label, Enter or Space assigns it and
// Delete or Backspace empties it. Its colours come from the palette.
#include "labels/LabelViewGeometry.h"

#include <QWidget>

class QLabel;

namespace envelopia {

class SheetMiniatureView : public QWidget {
    Q_OBJECT
public:
    explicit SheetMiniatureView(QWidget *parent = nullptr);

    void build(const TLabelSettings &record);
    int labels() const { return int(m_labels.size()); }
    // Label n (1 to N) with its short text on silver; empty text: white.
    void show(int n, const QString &text);
    QString text(int n) const;
    // The labels before `startAt` are shown as used (a sheet already printed
    // on in part): the list commands start at `startAt`.
    void setStartAt(int startAt);
    int startAt() const { return m_startAt; }
    bool shownUsed(int n) const { return n < m_startAt && label(n); }
    QLabel *label(int n) const { return m_labels.value(n - 1); }
    // The label the keys act on (1 to N).
    int marked() const { return m_marked; }

signals:
    void clicked(int n);
    void doubleClicked(int n);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void mark(int n);
    void paintLabel(int n);

    QList<QLabel *> m_labels;
    bool m_releaseEndsDoubleClick = false;
    int m_startAt = 1;
    int m_columns = 1;
    int m_marked = 1;
};

} // namespace envelopia
