#pragma once
// Writes a whole address file: the header record (signature, time of the
// save, the optional-field captions unless none are given) and the entries.
#include "addressbook/AddressRecord.h"

#include <QStringList>

namespace envelopia {

// `captions` empty: the header's caption slots stay zero (the return-address
// file).
QByteArray addressFileBytes(const QList<AddressRecord> &entries, const QStringList &captions,
                            const QString &timeOfDay);
// Writes to a temporary file and renames it over the old one; throws
// FileError when the file cannot be written, leaving the old one whole.
void writeAddressFile(const QString &path, const QList<AddressRecord> &entries, const QStringList &captions);

} // namespace envelopia
