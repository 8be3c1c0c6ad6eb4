#pragma once
// The " inches" / " mm" choice of the windows that take typed lengths: the
// unit a length is shown and read in, and the typed texts turned into the
// other unit when the choice changes.
#include <QList>
#include <QWidget>

class QLineEdit;
class QRadioButton;

namespace envelopia {

class UnitSwitch : public QWidget {
    Q_OBJECT
public:
    explicit UnitSwitch(bool millimetres, QWidget *parent = nullptr);

    bool millimetres() const;
    void setMillimetres(bool on);
    // "0.000" inches or "0.0" millimetres.
    QString shown(double inches) const;
    // The typed text in inches as a record's field holds it; 0 for text that
    // is no number.
    float read(const QString &text) const;

signals:
    void switched(bool toMillimetres);

private:
    QRadioButton *m_inches;
    QRadioButton *m_mm;
};

// Each field's number in the other unit (each way has its own factor).
void convertTexts(const QList<QLineEdit *> &fields, bool toMillimetres);

} // namespace envelopia
