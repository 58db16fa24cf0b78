// The notifications that the feature of real-time video, the video tiles and the class statistics sends, each with its body type (app/notify.h).
#pragma once

namespace notify {
// None yet: they come with the feature.
} // namespace notify
