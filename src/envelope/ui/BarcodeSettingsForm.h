#pragma once
// The bar code under the address: POSTNET or the Intelligent Mail barcode,
// with the tracking fields the latter needs (the mailer ID the Postal
// Service assigned, the service type, the barcode identifier and the next
// serial number). OK stores them in the configuration file; fields that
// make no bar code are named and the window stays.
#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace envelopia {

struct AppContext;

class BarcodeSettingsForm : public QDialog {
    Q_OBJECT
public:
    BarcodeSettingsForm(AppContext &context, QWidget *parent = nullptr);

    void accept() override;

private:
    void updateFields();

    AppContext &m_context;
    QRadioButton *m_postnet;
    QRadioButton *m_intelligentMail;
    QLineEdit *m_mailerId;
    QLineEdit *m_serviceType;
    QLineEdit *m_barcodeId;
    QLineEdit *m_serial;
};

} // namespace envelopia
