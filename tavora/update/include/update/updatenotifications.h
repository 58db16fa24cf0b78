// The notifications that the update feature sends, each with its body type (app/notify.h).
#pragma once

namespace notify {

// The update check has finished without starting an update: the login may begin. No body.
struct DoLogin { static constexpr const char *name = "do_login"; using Body = void; };
// How a download went, or that the program runs for the first time: the status the service is
// told (1 succeeded, 2 failed, 3 first start).
struct NotifyDownloadInstallStatus { static constexpr const char *name = "notify_download_install_status"; using Body = int; };

} // namespace notify
