// The notifications that the feature of settings and the device check sends, each with its body type (app/notify.h).
#pragma once

namespace notify {
// None yet: they come with the feature.
} // namespace notify
