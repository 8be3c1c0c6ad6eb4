/*
 * Stores a picture's original bytes and their kind as two custom properties on its image format,
 * and hands them back when both are usable.
 */
#include "letterwriter/PictureSource.h"

namespace envelopia {
namespace {

constexpr int kFormProperty = QTextFormat::UserProperty + 0x5e01;
constexpr int kDataProperty = QTextFormat::UserProperty + 0x5e02;

} // namespace

void keepPictureSource(QTextImageFormat &format, const PictureSource &source)
{
    format.setProperty(kFormProperty, int(source.form));
    format.setProperty(kDataProperty, source.data);
}

std::optional<PictureSource> pictureSource(const QTextImageFormat &format)
{
    const int form = format.intProperty(kFormProperty);
    const QByteArray data = format.property(kDataProperty).toByteArray();
    // An unset property reads as 0, below Png = 1, so a picture without kept bytes gives nothing.
    if (form < int(PictureForm::Png) || form > int(PictureForm::Emf) || data.isEmpty())
        return std::nullopt;
    return PictureSource{PictureForm(form), data};
}

} // namespace envelopia
