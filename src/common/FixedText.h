#pragma once
// The fixed text slot of every record: one length byte, then `capacity`
// bytes of which the first `length` are the text (Windows-1252).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace envelopia {

// Bytes a slot of this capacity takes in a record.
constexpr qsizetype fixedTextSize(int capacity) { return qsizetype(capacity) + 1; }

// A length byte above the capacity is read as the capacity; bytes missing at
// the end of a short buffer are not read.
QString readFixedText(QByteArrayView record, qsizetype offset, int capacity);

// Longer text is cut to the capacity, never rejected; unused bytes are zeroed.
void writeFixedText(QByteArray &record, qsizetype offset, int capacity, const QString &text);

} // namespace envelopia
