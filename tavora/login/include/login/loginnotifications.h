// The notifications that the feature of signing in and the class life cycle sends, each with its body type (app/notify.h).
#pragma once

namespace notify {
// None yet: they come with the feature.
} // namespace notify
