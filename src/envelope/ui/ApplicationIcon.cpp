#include "envelope/ui/ApplicationIcon.h"

#include "envelope/EnvelopePictures.h"

#include <QPixmap>

namespace envelopia {

QIcon applicationIcon()
{
    QIcon drawn;
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        drawn.addPixmap(QPixmap::fromImage(drawApplicationIcon(size)));
    return QIcon::fromTheme(QStringLiteral("envelopia"), drawn);
}

} // namespace envelopia
