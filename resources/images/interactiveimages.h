// The vote dialogs' pictures, drawn for drawimages.
#pragma once

#include "videoimages.h"

// The drawing of a picture of the vote setting, the answer card, the vote statistics with their
// group page and the screenshot bar (":/res/abcd_option_...", ":/res/radio_...", ":/res/popup/...",
// ":/res/vote/..."), or none.
std::optional<DrawnImage> interactiveImageFor(const QString &path);
