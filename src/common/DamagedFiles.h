#pragma once
// A data file the program found damaged and is about to write anew is first
// kept beside itself, so what it held is never lost: NAME.bad, or
// NAME.bad.2, NAME.bad.3 ... when that name is taken.
#include <QString>

namespace envelopia {

// The path of the copy kept; empty when no copy could be made.
QString keepDamagedFile(const QString &path);
// The first of NAME.bad, NAME.bad.2, NAME.bad.3 ... that is not taken;
// empty when all are.
QString freeDamagedName(const QString &path);
// The sentence a message adds about it ("The damaged file was kept as ...").
QString damagedFileKeptSentence(const QString &kept);

} // namespace envelopia
