#pragma once
// The name field of the envelope caption windows with its "Use Dimensions
// for Name" box: ticked, the field shows a name made from the envelope's
// size; unticked, the name typed before comes back.
#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;

namespace envelopia {

class CaptionNameField : public QWidget {
    Q_OBJECT
public:
    // A typed caption takes at most this many characters; one made from the
    // dimensions may be longer and is kept whole.
    static constexpr int kTypedLength = 13;

    // `dimensions` gives the name made from the size shown now.
    explicit CaptionNameField(std::function<QString()> dimensions, QWidget *parent = nullptr);

    QString text() const;
    // A new envelope's name: the box is cleared first.
    void setText(const QString &text);
    QLineEdit *field() const { return m_field; }
    QCheckBox *useDimensions() const { return m_useDimensions; }

private:
    void dimensionsToggled(bool on);

    std::function<QString()> m_dimensions;
    QLineEdit *m_field;
    QCheckBox *m_useDimensions;
    QString m_typed;
};

} // namespace envelopia
