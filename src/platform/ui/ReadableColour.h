#pragma once
// The program's own colours (navy captions, red for the chosen one, a navy
// heading) were picked for a light window. On a dark palette they keep
// their hue but become light enough to read.
#include <QColor>
#include <QPalette>
#include <QString>

namespace envelopia {

// Contrast of two colours as the web's accessibility guidelines count it:
// 1 (none) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// `wanted` when it reads on `background` (a contrast of at least 3), else
// the same hue made light on a dark background or dark on a light one.
QColor readableOn(const QColor &wanted, const QColor &background);

// For style sheets: the colour `name` ("navy", "red") as it stands when it
// reads on the palette's colour of `role`, else the readable one's "#rrggbb".
QString readableColourName(const QString &name, QPalette::ColorRole role = QPalette::Button);

} // namespace envelopia
