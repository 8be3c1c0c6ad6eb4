#pragma once
// The logo pictures the program ships, drawn by the program itself.
#include <QImage>
#include <QList>
#include <QString>

namespace envelopia {

// The logo a slot without its own logo file prints, in the data folder.
inline constexpr char kDoveLogoFile[] = "DOVE.BMP";

struct BuiltinLogo {
    QString fileName; // as shipped in the "Logos" folder
    QImage image;
};

// The dove is also the picture shown when a logo file is missing.
QImage drawDoveLogo(int size = 96);
QList<BuiltinLogo> builtinLogos();

} // namespace envelopia
