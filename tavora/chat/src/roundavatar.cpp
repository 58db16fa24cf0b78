#include "roundavatar.h"

#include <common/pictures.h>

#include <QPainterPath>
#include <QPixmap>

namespace chatavatar {

QPixmap *roundAvatar(const QPixmap &picture)
{
    auto *scaled = new QPixmap(picture.scaled(kAvatarSize, kAvatarSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    if (scaled->isNull()) {
        // A picture that did not decode: a transparent circle, as an empty picture cut round.
        *scaled = QPixmap(kAvatarSize, kAvatarSize);
        scaled->fill(Qt::transparent);
    }
    QPainterPath circle;
    circle.addEllipse(0, 0, kAvatarSize, kAvatarSize);
    return corekit::makeRoundedPixmap(scaled, circle);
}

} // namespace chatavatar
