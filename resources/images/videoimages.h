// The video tiles' pictures, drawn for drawimages.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QPainter;

struct DrawnImage
{
    int width;
    int height;
    std::function<void(QPainter &)> draw;
};

// The drawing of a video tile's picture (":/res/novideo.png", ":/res/tooltips1.png" and
// ":/res/video/..."), or none.
std::optional<DrawnImage> videoImageFor(const QString &path);
