#pragma once
// Text in every stored record is 8-bit Windows-1252; the program works in
// QString. These two functions are the only crossing between the two.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace envelopia {

// Every byte maps to one character. The five bytes that Windows-1252 leaves
// undefined map to the C1 control of the same value so that they survive a
// read and a write unchanged.
QString fromCp1252(QByteArrayView bytes);

// One byte per character; characters outside Windows-1252 become '?'.
// Input boxes keep such characters out (withoutNonCp1252), so a '?' here
// means text that never came from the user.
QByteArray toCp1252(QStringView text);

// The characters of `text` that Windows-1252 cannot hold, each once, in the
// order they first appear (a character outside the 16-bit range stays whole).
QStringList nonCp1252Characters(QStringView text);
// True when Windows-1252 holds every character of `text`.
bool fitsCp1252(QStringView text);
// `text` without those characters.
QString withoutNonCp1252(QStringView text);

} // namespace envelopia
