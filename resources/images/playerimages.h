// The media players' pictures, drawn for drawimages.
#pragma once

#include "videoimages.h"

// The drawing of a picture of the audio and video player windows, their seek bar and the
// minimised video's tab (":/res/player/..."), or none.
std::optional<DrawnImage> playerImageFor(const QString &path);
