// The avatar picture of the chat's rows: a downloaded picture scaled and cut round.
#pragma once

class QPixmap;

namespace chatavatar {

constexpr int kAvatarSize = 24;

// The picture scaled to the avatar's square (aspect ratio ignored, smooth) and cut to a circle;
// a picture that did not decode gives a transparent circle. The result belongs to the caller.
QPixmap *roundAvatar(const QPixmap &picture);

} // namespace chatavatar
