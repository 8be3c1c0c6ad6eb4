#pragma once
#include <QString>
#include <QWidget>

namespace envelopia {

// Barcode1: the POSTNET bars of the current address at the view's scale.
class BarcodePreview : public QWidget {
    Q_OBJECT
public:
    explicit BarcodePreview(QWidget *parent = nullptr);
    void setData(const QString &data);
    const QString &data() const { return m_data; }
    void setHumanReadable(bool on);
    // Pixels per inch of the envelope view.
    void setScale(int pixelsPerInch);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void resizeToCode();

    QString m_data;
    bool m_humanReadable = true;
    int m_scale = 52;
};

} // namespace envelopia
