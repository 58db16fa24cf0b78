// The rounded ground of the small buttons.
#include "roundedground.h"

#include <QPainter>
#include <QWidget>

namespace roundedground {

void paint(QPainter &painter, const QWidget &widget, const QColor &fill)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::transparent);
    painter.setBrush(fill);
    painter.drawRoundedRect(widget.rect().adjusted(0, 0, -1, -1), 10, 10);
}

} // namespace roundedground
