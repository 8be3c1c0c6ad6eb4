#pragma once
// The four envelope buttons of the windows that edit a slot's design: each
// shows its slot's caption and picture; the chosen one's caption is red.
#include <QWidget>
#include <array>

class QToolButton;

namespace envelopia {

struct AppConfig;
class EnvelopeData;

class SlotButtonRow : public QWidget {
    Q_OBJECT
public:
    explicit SlotButtonRow(QWidget *parent = nullptr);

    // Captions (for the mode in use) and pictures from the slot records.
    void refresh(const EnvelopeData &envelopes, const AppConfig &settings);
    // Slot 1 to 4 red, the others navy; 0: all navy.
    void mark(int slot);
    QString caption(int slot) const;
    QToolButton *button(int slot) const { return m_buttons[std::size_t(slot - 1)]; }

signals:
    void slotClicked(int slot);

private:
    std::array<QToolButton *, 4> m_buttons{};
};

} // namespace envelopia
