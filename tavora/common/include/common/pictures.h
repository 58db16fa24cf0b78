// Two picture helpers: rounded copies of pictures and the picture of an ended class.
#pragma once

class QLabel;
class QPainterPath;
class QPixmap;
class QSize;
class QWidget;

namespace corekit {

// The part of the source under the path's bounding rectangle, cut to the path (antialiased,
// transparent outside); the path is in the picture's coordinates from the origin (a circle
// for a round avatar, a rounded rectangle for a rounded picture). Takes and deletes the source;
// the result belongs to the caller.
QPixmap *makeRoundedPixmap(QPixmap *source, const QPainterPath &path);

// A new label of the parent showing the ended-class picture scaled into the size (aspect ratio
// kept, smooth); the caller places and sizes it.
QLabel *createEndClassPictureLabel(const QSize &size, QWidget *parent);

} // namespace corekit
