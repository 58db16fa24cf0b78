// The pictures of the courseware list, the interactions menu and the question-bank pop-up, drawn
// for drawimages.
#pragma once

#include "videoimages.h"

#include <QString>

#include <optional>

// The drawing of one of those pictures (":/res/ppt/instruments-icons/..."), or none.
std::optional<DrawnImage> popupMenuImageFor(const QString &path);
