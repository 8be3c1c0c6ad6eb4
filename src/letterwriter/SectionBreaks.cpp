/*
 * Stores a section mark as an integer custom property inside the text format itself, so a format
 * without that property reads back as SectionStart::None.
 */
#include "letterwriter/SectionBreaks.h"

namespace envelopia {
namespace {

constexpr int kSectionProperty = QTextFormat::UserProperty + 0x5e20;

} // namespace

void markSectionStart(QTextFormat &format, bool newPage)
{
    format.setProperty(kSectionProperty, int(newPage ? SectionStart::NewPage : SectionStart::Continuous));
}

SectionStart sectionStart(const QTextFormat &format)
{
    return format.hasProperty(kSectionProperty) ? SectionStart(format.intProperty(kSectionProperty)) : SectionStart::None;
}

} // namespace envelopia
