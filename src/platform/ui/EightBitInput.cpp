#include "platform/ui/EightBitInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolTip>
#include <QVariant>

namespace envelopia {
namespace {

constexpr char kRefusalProperty[] = "eightBitRefusal";

} // namespace

QString eightBitRefusalMessage(const QStringList &characters)
{
    return QStringLiteral("Left out: %1\nEnvelopia keeps this text in Western European characters "
                          "(Windows-1252) and cannot store these.")
        .arg(characters.join(u' '));
}

void reportEightBitRefusal(QWidget *box, const QStringList &characters)
{
    const QString message = eightBitRefusalMessage(characters);
    box->setProperty(kRefusalProperty, message);
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), message, box);
}

QString lastEightBitRefusal(const QWidget *box)
{
    return box->property(kRefusalProperty).toString();
}

EightBitValidator::EightBitValidator(QWidget *box) : QValidator(box), m_box(box) {}

QValidator::State EightBitValidator::validate(QString &input, int &position) const
{
    const QStringList outside = nonCp1252Characters(input);
    if (outside.isEmpty())
        return Acceptable;
    position = int(withoutNonCp1252(QStringView(input).left(position)).size());
    input = withoutNonCp1252(input);
    reportEightBitRefusal(m_box, outside);
    return Acceptable;
}

void keepEightBit(QLineEdit *box)
{
    box->setValidator(new EightBitValidator(box));
}

void keepEightBit(QComboBox *box)
{
    // The refusal is shown under the box's own line, where the user types.
    box->setValidator(new EightBitValidator(box->lineEdit()));
}

} // namespace envelopia
