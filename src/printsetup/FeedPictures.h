#pragma once
// The 64 x 64 pictures of the feed method buttons: the paper path seen from
// above, the envelope as it goes in, a red arrow for the direction.
#include <QImage>

namespace envelopia {

QImage drawFeedPicture(int feed, int size = 64);

} // namespace envelopia
