#pragma once
// Windows metafiles (".wmf") drawn onto a bitmap of their own size: the
// placeable header's frame at its resolution, else the window extent. The
// drawing records a letter's clip art uses are played (pens, brushes, fonts,
// lines, rectangles, ellipses, polygons, text); others are passed over.
#include <QByteArray>
#include <QImage>

namespace envelopia {

// A null image when the data is no metafile or has nothing to draw on.
QImage drawMetafile(const QByteArray &data);

} // namespace envelopia
