#pragma once
// Tool tips for the whole program: shown after 400 ms, for 8 seconds, and
// not at all while hints are switched off.
#include <QObject>
#include <QProxyStyle>

namespace envelopia {

class HintSwitch : public QObject {
    Q_OBJECT
public:
    explicit HintSwitch(QObject *parent = nullptr);
    void setHintsShown(bool shown) { m_shown = shown; }
    bool hintsShown() const { return m_shown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_shown = true;
};

// The program's style: the toolkit's own, with the tool-tip delay above
// and the "more" arrows of tool and menu bars drawn rather than read from
// picture files (reading one picture makes the toolkit load every picture
// format it has, which a start does not need).
class HintDelayStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

} // namespace envelopia
