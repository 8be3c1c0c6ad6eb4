#pragma once
// The small sheet pictures of the label-type buttons, drawn by the program:
// a page with its labels ("3X10_BMP" is three columns of ten), and the
// neutral "NG_BMP" for sheets no picture is drawn for.
#include <QImage>
#include <QString>

namespace envelopia {

// `name` as labelSheetPictureName gives it; any other name draws "NG_BMP".
// `size` is the picture's height in device pixels (the page is 3/4 as wide).
QImage drawLabelSheetPicture(const QString &name, int size = 48);

} // namespace envelopia
