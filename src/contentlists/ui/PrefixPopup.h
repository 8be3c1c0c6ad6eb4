#pragma once
#include <QListWidget>

class QTextEdit;

namespace envelopia {

// The pop-up list of name prefixes over an address box. Enter or a double
// click (and a click too, where the window wants it) puts the selected prefix
// in front of the box's line that holds the caret and hides the list; with
// nothing selected the list only hides. Escape and leaving the list hide it
// without a change.
class PrefixPopup : public QListWidget {
    Q_OBJECT
public:
    enum class Click { Inserts, OnlySelects };
    PrefixPopup(QTextEdit *addressBox, Click click, QWidget *parent);

    void setPrefixes(const QStringList &prefixes);
    QStringList prefixes() const;
    void showAt(const QRect &area);
    void insertSelected();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QTextEdit *m_addressBox;
};

} // namespace envelopia
