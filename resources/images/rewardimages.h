// The rewards' pictures, drawn for drawimages.
#pragma once

#include "videoimages.h"

#include <QString>

#include <optional>

// The drawing of a reward picture (":/res/reward/...", ":/res/rank/..." and the small yellow
// button ":/res/popup/small_yellow_btn_*"), or none.
std::optional<DrawnImage> rewardImageFor(const QString &path);
