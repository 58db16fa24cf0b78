// The stream pusher's pictures, drawn for drawimages.
#pragma once

#include "videoimages.h"

#include <QString>

#include <optional>

// The drawing of the pusher's application and tray icons (":/pusher/start.png" while pushing,
// ":/pusher/stop.png" while waiting), or none.
std::optional<DrawnImage> pusherImageFor(const QString &path);
