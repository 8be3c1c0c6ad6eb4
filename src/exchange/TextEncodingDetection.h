#pragma once
// The encoding of a text file brought in from another program: a UTF-8 or
// UTF-16 byte-order mark, else UTF-16 told by its zero bytes, else valid
// UTF-8, else Windows-1252 (which every byte sequence is).
#include <QByteArrayView>
#include <QString>

class QIODevice;

namespace envelopia {

enum class TextEncoding { Utf8Bom, Utf16LE, Utf16BE, Utf8, Windows1252 };

// From the head of the file; a multi-byte UTF-8 character cut off at the end
// of the head does not count against UTF-8.
TextEncoding detectTextEncoding(QByteArrayView head);
// From the whole file, read in pieces from its start and left there again:
// a file that is plain ASCII for its first pages and has one "é" in
// Windows-1252 further on is Windows-1252, not UTF-8.
TextEncoding detectTextEncoding(QIODevice &file);
// UTF-16 in the byte order its byte-order mark or its zero bytes tell, else
// little-endian (for a file named UTF-16 by the user).
TextEncoding utf16Order(QByteArrayView head);
// The text without its byte-order mark.
QString decodeText(QByteArrayView bytes, TextEncoding encoding);
// As the format step shows it: "UTF-8", "UTF-16 LE", "Windows-1252" ...
QString encodingName(TextEncoding encoding);

} // namespace envelopia
