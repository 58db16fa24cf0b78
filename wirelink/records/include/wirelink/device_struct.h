// A stroke or a shape: its points, in drawing order, with the line width.
#pragma once

#include <wirelink/board_struct.h>

#include <QVector>
#include <QtGlobal>

// One sample of a stroke, or a defining point of a shape.
struct PenPoint
{
    double x = 0.0;
    double y = 0.0;
    float pressure = 0.0f; // a pencil's width in pixels at the point; 0 for shapes and the eraser
    qint64 time = 0;       // ms since the program started, when the sample was made
};

struct device_struct : public board_struct
{
    QVector<PenPoint> points;
    double line_width = 0.0;    // pixels
    bool is_use_tablet = false; // drawn with a pen tablet: the pressure means something
};
