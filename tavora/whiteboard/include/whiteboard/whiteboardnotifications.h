// The notifications that the feature of whiteboard drawing and its tools sends, each with its body type (app/notify.h).
#pragma once

namespace notify {
// None yet: they come with the feature.
} // namespace notify
