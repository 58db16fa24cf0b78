// The painted button pictures of the floating bars: a picture with a caption in a box.
#pragma once

#include <QColor>
#include <QPoint>
#include <QString>

class ButtonIcon;
class QWidget;

namespace barpictures {

// A new picture (the caller owns it) of the image at iconPos with the caption in its box at
// textPos, aligned as given, in the default family at the point size.
ButtonIcon *caption(const QString &image, int width, int height, QPoint iconPos, const QString &text, QPoint textPos,
                    int fontSize, int textWidth, int textHeight, const QColor &color, int alignment);

// The width of the text in the default family at the point size and weight.
int textWidth(const QString &text, int pointSize, int weight = 50);

// Frameless, translucent, owned by its parent: the floating controls over the courseware.
void makeFloating(QWidget *widget);

// An ACTION report of a click: the handler's name, then the button's text.
void reportClick(const char *handler, const char *button);

} // namespace barpictures
