// The notifications that the shared utilities send, each with its body type (app/notify.h).
#pragma once

namespace notify {

// A whole-window screen shot of the open class on the second screen is about to be taken; the
// body is the whole-window flag.
struct DoScreenshot { static constexpr const char *name = "do_screenshot"; using Body = bool; };
// A screen shot has been taken; no body.
struct EndScreenshot { static constexpr const char *name = "end_screenshot"; using Body = void; };

} // namespace notify
