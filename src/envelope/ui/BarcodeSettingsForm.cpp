/*
 * Edits the choice of barcode and the Intelligent Mail fields, starting from the settings in
 * memory. The edits stay in the widgets until OK, which checks them, writes them to the
 * configuration file and then copies them to memory. A failed check or write leaves the window
 * open with the entries as typed.
 */
#include "envelope/ui/BarcodeSettingsForm.h"

#include "core/AppContext.h"
#include "platform/ReportErrors.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace envelopia {

namespace {

// Builds an entry that takes digits alone, up to the given count. The pattern also accepts an
// empty or short entry, so whether the value is complete has to be judged later, in accept().
QLineEdit *digitsField(const QString &name, const QString &value, int maximum, QWidget *parent)
{
    auto *field = new QLineEdit(value, parent);
    field->setObjectName(name);
    field->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(maximum)), field));
    field->setMaxLength(maximum);
    return field;
}

} // namespace

BarcodeSettingsForm::BarcodeSettingsForm(AppContext &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setWindowTitle(QStringLiteral("Bar Code"));
    const AppConfig &s = context.settings;
    m_postnet = new QRadioButton(QStringLiteral("&POSTNET"), this);
    m_intelligentMail = new QRadioButton(QStringLiteral("&Intelligent Mail"), this);
    m_postnet->setObjectName(QStringLiteral("rbPostnet"));
    m_intelligentMail->setObjectName(QStringLiteral("rbIntelligentMail"));
    (s.barcode == BarcodeKind::IntelligentMail ? m_intelligentMail : m_postnet)->setChecked(true);
    m_mailerId = digitsField(QStringLiteral("edMailerId"), s.imb.mailerId, 9, this);
    m_serviceType = digitsField(QStringLiteral("edServiceType"), s.imb.serviceType, 3, this);
    m_barcodeId = digitsField(QStringLiteral("edBarcodeId"), s.imb.barcodeId, 2, this);
    // The serial number is kept as a number and shown as text, so leading zeros typed here are not
    // kept: 000012 comes back as 12.
    m_serial = digitsField(QStringLiteral("edSerial"), QString::number(s.imb.nextSerial), 9, this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Bar code under the delivery address:"), this));
    layout->addWidget(m_postnet);
    layout->addWidget(m_intelligentMail);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Mailer ID:"), m_mailerId);
    form->addRow(QStringLiteral("&Service type:"), m_serviceType);
    form->addRow(QStringLiteral("&Barcode identifier:"), m_barcodeId);
    form->addRow(QStringLiteral("&Next serial number:"), m_serial);
    layout->addLayout(form);
    auto *note = new QLabel(QStringLiteral("The mailer ID is the number the Postal Service assigned to you: six "
                                           "digits, or nine beginning with 9. The serial number goes up by one "
                                           "with every envelope or label printed."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &BarcodeSettingsForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // One button's signal is enough: the two radio buttons share a parent and exclude each other,
    // so this one toggles on each change of choice. The starting choice was set before the
    // connection, which is why updateFields() is called once by hand.
    connect(m_intelligentMail, &QRadioButton::toggled, this, &BarcodeSettingsForm::updateFields);
    updateFields();
}

// The fields are greyed for POSTNET but not emptied, so switching back shows the same entries.
void BarcodeSettingsForm::updateFields()
{
    for (QLineEdit *field : {m_mailerId, m_serviceType, m_barcodeId, m_serial})
        field->setEnabled(m_intelligentMail->isChecked());
}

void BarcodeSettingsForm::accept()
{
    const BarcodeKind kind = m_intelligentMail->isChecked() ? BarcodeKind::IntelligentMail : BarcodeKind::Postnet;
    // The values follow the member order of ImbSettings, not the order on the window. An empty
    // serial number reads as 0.
    ImbSettings imb{m_barcodeId->text(), m_serviceType->text(), m_mailerId->text(), m_serial->text().toULongLong()};
    // The fields are checked just for the code that uses them. With POSTNET chosen, incomplete
    // entries are stored as they are.
    if (kind == BarcodeKind::IntelligentMail) {
        if (const QString problem = imbSetupProblem(imb); !problem.isEmpty()) {
            m_context.dialogs.show({QStringLiteral("Intelligent Mail barcode"), problem, DialogIcon::Warning,
                                    DialogButtons::Ok});
            return;
        }
    }
    // The file is written first and the settings in memory follow only on success, so after a
    // reported error the program goes on with its former values.
    const bool stored = reportFileErrors(m_context.dialogs, [&] {
        m_context.config.writeBarcodeKind(kind);
        m_context.config.writeImbSettings(imb);
    });
    if (!stored)
        return;
    m_context.settings.barcode = kind;
    m_context.settings.imb = imb;
    QDialog::accept();
}

} // namespace envelopia
