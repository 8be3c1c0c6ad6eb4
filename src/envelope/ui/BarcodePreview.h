#pragma once
#include "platform/IntelligentMailBarcode.h"

#include <QString>
#include <QWidget>

class QPainter;
#include <optional>

namespace envelopia {

// Barcode1: the bars the printer will print for the current address at the
// view's scale: POSTNET, or the Intelligent Mail barcode when it is chosen
// (nothing when its settings make no code, as nothing is printed then).
class BarcodePreview : public QWidget {
    Q_OBJECT
public:
    explicit BarcodePreview(QWidget *parent = nullptr);
    void setData(const QString &data);
    const QString &data() const { return m_data; }
    // Shows the Intelligent Mail barcode of these fields instead of POSTNET;
    // nothing shows for fields that make no code.
    void showIntelligentMail(const ImbFields &fields);
    void showPostnet();
    // The bars shown as letters F, A, D, T; empty for POSTNET or none.
    const QString &intelligentMailBars() const { return m_imbBars; }
    bool showsIntelligentMail() const { return m_imb.has_value(); }
    void setHumanReadable(bool on);
    // Pixels per inch of the envelope view.
    void setScale(int pixelsPerInch);
    // Off: the widget keeps its place and size (something to move) but
    // draws nothing, for a view whose picture the print engine draws.
    void setBarsDrawn(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void resizeToCode();
    void paintIntelligentMail();
    // The digits centred under bars of this height and width.
    void paintDigits(QPainter &p, const QString &text, double barsHeight, double codeWidth) const;

    QString m_data;
    std::optional<ImbFields> m_imb;
    QString m_imbBars;
    bool m_humanReadable = true;
    int m_scale = 52;
    bool m_barsDrawn = true;
};

} // namespace envelopia
