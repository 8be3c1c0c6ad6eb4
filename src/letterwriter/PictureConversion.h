#pragma once
// A picture file made into a bitmap for the letter, by its extension in any
// letter case: ".bmp" as it is, ".jpg"/".jpeg" through libjpeg, ".gif"
// (first image), ".wmf" drawn at its own size, ".ico" at the icon's size.
// Any other extension (".emf" included) gives an empty bitmap, which is
// inserted as an empty picture; a file that cannot be decoded fails.
#include <QImage>
#include <QSize>
#include <QString>

namespace envelopia {

struct ConvertedPicture {
    bool failed = false;
    QImage bitmap; // null for an extension without a rule
    QString error;
};

ConvertedPicture convertPicture(const QString &path);

// The size a picture is inserted at, in twips: at most six inches wide or
// high at the screen's resolution, when larger scaled to six inches wide
// keeping its proportions; else its natural size.
QSize insertedPictureTwips(QSize pixels, int pixelsPerInch);

} // namespace envelopia
