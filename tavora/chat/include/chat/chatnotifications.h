// The notifications that the feature of chat and the user list sends, each with its body type (app/notify.h).
#pragma once

namespace notify {
// None yet: they come with the feature.
} // namespace notify
