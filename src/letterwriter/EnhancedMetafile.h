#pragma once
// Enhanced metafiles (".emf"), as office suites save logos and charts,
// drawn onto a bitmap of the picture's frame at screen resolution: the
// bitmap records (a photo or a logo inside the metafile), polygons, lines,
// rectangles, ellipses and text, with the pens, brushes and fonts they
// select and the window and viewport they are mapped through. Other records
// are passed over.
#include <QByteArray>
#include <QImage>

namespace envelopia {

// A null image when the data is no enhanced metafile or draws nothing the
// player knows.
QImage drawEnhancedMetafile(const QByteArray &data);

} // namespace envelopia
