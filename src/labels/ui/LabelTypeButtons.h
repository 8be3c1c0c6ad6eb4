#pragma once
// The eight label-type buttons of the label windows: each shows its type's
// face (size and sheet picture); the chosen one's caption is red.
#include <QWidget>
#include <array>

class QToolButton;

namespace envelopia {

class LabelData;
class SheetCatalogue;

class LabelTypeButtons : public QWidget {
    Q_OBJECT
public:
    explicit LabelTypeButtons(QWidget *parent = nullptr);

    // With a catalogue, a type whose sheet is one of its sheets shows the
    // sheet's brand and code under its size.
    void refresh(const LabelData &labels, bool metric, const SheetCatalogue *catalogue = nullptr);
    // Type 0 to 7 red, the others navy; -1: all navy.
    void mark(int type);
    QToolButton *button(int type) const { return m_buttons[std::size_t(type)]; }

signals:
    void typeClicked(int type);

private:
    std::array<QToolButton *, 8> m_buttons{};
};

} // namespace envelopia
