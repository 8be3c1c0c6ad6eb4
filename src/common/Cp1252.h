#pragma once
// Text in every stored record is 8-bit Windows-1252; the program works in
// QString. These two functions are the only crossing between the two.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace envelopia {

// Every byte maps to one character. The five bytes that Windows-1252 leaves
// undefined map to the C1 control of the same value so that they survive a
// read and a write unchanged.
QString fromCp1252(QByteArrayView bytes);

// One byte per character; characters outside Windows-1252 become '?'.
QByteArray toCp1252(QStringView text);

} // namespace envelopia
