#pragma once
// Where a letter's sections start (rich text's \sect): the first paragraph
// of a section carries the mark, on a new page or straight on (\sbknone),
// so a save writes the sections back where they were.
#include <QTextFormat>

namespace envelopia {

enum class SectionStart { None, NewPage, Continuous };

void markSectionStart(QTextFormat &format, bool newPage);
SectionStart sectionStart(const QTextFormat &format);

} // namespace envelopia
