// The notifications the application part sends: the program entry's first one.
#pragma once

namespace notify {

// Sent once by the program entry after every feature has registered; no body.
struct AppInit { static constexpr const char *name = "app_init"; using Body = void; };

} // namespace notify
