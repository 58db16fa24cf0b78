// The rounded ground that the small buttons over the courseware paint beneath their content.
#pragma once

class QColor;
class QPainter;
class QWidget;

namespace roundedground {

// Antialiased, without outline: the widget's rectangle one pixel narrower and lower, corner radii
// 10, filled with the colour. The painter is left with antialiasing on and no pen.
void paint(QPainter &painter, const QWidget &widget, const QColor &fill);

} // namespace roundedground
