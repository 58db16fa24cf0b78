// The rule of the installation's writable folder: the ini file, "log", "log.db", "live_status.data", "crash".
#pragma once

#include <QString>

namespace appfolder {

// The environment variable through which a process names the folder for itself and hands it on
// to every program it starts, so that they all agree.
inline constexpr char kVariable[] = "TAVORA_APP_DIR";

// The folder named by kVariable when that is set (cleaned, with '/' separators), otherwise the
// folder of the running program (also before the application object exists). Read afresh on
// every call.
QString resolve();

} // namespace appfolder
