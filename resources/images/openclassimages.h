// The open class's pictures, drawn for drawimages.
#pragma once

#include "videoimages.h"

// The drawing of a picture of the open class's windows, the hands-up list and the second camera's
// switch (":/res/video/..."), or none.
std::optional<DrawnImage> openClassImageFor(const QString &path);
