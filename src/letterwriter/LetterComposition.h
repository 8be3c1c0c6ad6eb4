#pragma once
// A new letter, ready to be written: the return address and the date in
// bold Times New Roman 12, a blank line, then in the start-up font an empty
// paragraph, the delivery address and two paragraph ends, the caret below.
#include "letterwriter/LetterAddresses.h"
#include "letterwriter/MemoSettings.h"

#include <QDate>
#include <QTextCharFormat>

class QTextDocument;

namespace envelopia {

QTextCharFormat startupFormat(const StartupFont &font);
// Today's date in the system's long or short format.
QString longDateText(QDate date);
QString shortDateText(QDate date);

// Replaces the document's content and leaves it not modified.
void composeNewLetter(QTextDocument &document, const LetterAddresses &addresses, const StartupFont &font,
                      const QString &date);

} // namespace envelopia
