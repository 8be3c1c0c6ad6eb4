/*
 * Gives a field a validator, owned by that field, which limits the characters but not their order,
 * so the text still has to be parsed as a number.
 */
#include "platform/ui/NumberEntry.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace envelopia {

void acceptNumberKeysOnly(QLineEdit *field)
{
    // Escaped because it goes into a character class, where some characters have a meaning of
    // their own.
    const QString separator = QRegularExpression::escape(QLocale().decimalPoint());
    const QRegularExpression keys(QStringLiteral("[-0-9.%1]*").arg(separator));
    field->setValidator(new QRegularExpressionValidator(keys, field));
}

} // namespace envelopia
