// Rescaling an element from the surface it was drawn on to a surface of another size.
#pragma once

#include <wirelink/board_struct.h>
#include <wirelink/device_struct.h>
#include <wirelink/text_struct.h>

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QtGlobal>

#include <cmath>
#include <limits>

namespace scalepen_detail {

// c x to / from in integer arithmetic, truncated toward zero; 64 bits wide so that no product
// overflows, and held within an int.
inline int scaled(int c, int to, int from)
{
    const qint64 value = qint64(c) * to / from;
    return int(qBound<qint64>(std::numeric_limits<int>::min(), value, std::numeric_limits<int>::max()));
}

} // namespace scalepen_detail

// Scales the element in place from its width x height to width x height of the new surface and
// returns it; null, and the element unchanged, when its width or height is 0 (or there is none).
// A text's point size scales with the width in floating point (a font sized in pixels keeps its
// size) and its box corners in whole pixels; a stroke's or shape's line width scales with the
// width and its points are truncated to whole pixels, pressure and time unchanged. The
// element's width and height stay: it is scaled once, right before it is drawn.
inline board_struct *scalePen(board_struct *element, int width, int height)
{
    if (!element || element->width == 0 || element->height == 0)
        return nullptr;
    const int w = element->width;
    const int h = element->height;
    // By kind, as it is drawn; a record that is not what its kind names has only common fields.
    if (element->type == ElementText) {
        auto *text = dynamic_cast<text_struct *>(element);
        if (!text)
            return element;
        const qreal pointSize = text->font.pointSizeF();
        if (pointSize > 0)
            text->font.setPointSizeF(pointSize * width / w);
        text->font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
        using scalepen_detail::scaled;
        const QRect box = text->rect;
        text->rect = QRect(QPoint(scaled(box.left(), width, w), scaled(box.top(), height, h)),
                           QPoint(scaled(box.right(), width, w), scaled(box.bottom(), height, h)));
    } else if (auto *device = dynamic_cast<device_struct *>(element)) {
        device->line_width = width * device->line_width / w;
        for (PenPoint &point : device->points) {
            point.x = std::trunc(point.x * width / w);
            point.y = std::trunc(point.y * height / h);
        }
    }
    return element;
}
