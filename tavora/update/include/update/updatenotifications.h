// The notifications that the update feature sends, each with its body type (app/notify.h).
#pragma once

namespace notify {

// The update check has finished without starting an update: the login may begin. No body.
struct DoLogin { static constexpr const char *name = "do_login"; using Body = void; };

} // namespace notify
