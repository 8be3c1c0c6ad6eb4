#pragma once
// Entry fields for measurements: they take only digits, the minus sign, the
// point and the system's decimal separator; every other key is dropped.
class QLineEdit;

namespace envelopia {

void acceptNumberKeysOnly(QLineEdit *field);

} // namespace envelopia
