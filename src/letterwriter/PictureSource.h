#pragma once
// The bytes a picture was read from, kept with the picture in the letter,
// so that a save writes the same bytes back: a JPEG photo stays the JPEG it
// was (never a PNG many times its size), and a metafile or enhanced metafile
// the letter writer only shows as a picture or an empty frame is kept whole.
#include <QByteArray>
#include <QTextFormat>
#include <optional>

namespace envelopia {

enum class PictureForm { Png = 1, Jpeg, Wmf, Emf };

struct PictureSource {
    PictureForm form = PictureForm::Png;
    QByteArray data;
};

// Kept as properties of the picture's format, which the editor copies with
// the picture (cut, paste and undo included).
void keepPictureSource(QTextImageFormat &format, const PictureSource &source);
std::optional<PictureSource> pictureSource(const QTextImageFormat &format);

} // namespace envelopia
