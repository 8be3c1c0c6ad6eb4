#pragma once
// The encoding of a text file brought in from another program: a UTF-8 or
// UTF-16 byte-order mark, else valid UTF-8, else Windows-1252 (which every
// byte sequence is).
#include <QByteArrayView>
#include <QString>

namespace envelopia {

enum class TextEncoding { Utf8Bom, Utf16LE, Utf16BE, Utf8, Windows1252 };

// From the head of the file; a multi-byte UTF-8 character cut off at the end
// of the head does not count against UTF-8.
TextEncoding detectTextEncoding(QByteArrayView head);
// The text without its byte-order mark.
QString decodeText(QByteArrayView bytes, TextEncoding encoding);
// As the format step shows it: "UTF-8", "UTF-16 LE", "Windows-1252" ...
QString encodingName(TextEncoding encoding);

} // namespace envelopia
