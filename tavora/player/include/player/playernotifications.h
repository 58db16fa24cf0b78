// The notifications that the feature of the program's web pages and the media players sends, each with its body type (app/notify.h).
#pragma once

namespace notify {
// None yet: they come with the feature.
} // namespace notify
