// Housekeeping of the log and crash folders, and the upload of the logs through the helper program.
// Nothing happens while "/debug/enable" of the ini file is 1: debug installations keep everything.
#pragma once

#include <QString>

namespace corekit {

// Of the folder's "*.log" files, keeps the six newest whose names contain "tavora" and the six
// newest others (by modification time; equal times ordered by path); deletes the rest.
void cleanLogFolder(const QString &folder);

// The log upload, then the crash clean-up; at the end of the program.
void uploadLogsAndCleanCrashes();
// Starts an upload of the main log folder and of every "*log-*" folder of the application folder.
void uploadLogFolders();
// Starts the helper program (totalcommon::installedProgramPath), detached, with the seven fields of a log
// upload joined by "<****>": "uploadLog", the service address, the client type, the user id,
// the application folder, the folder and "1" for the main log folder or "0". Nobody waits for it.
void startLogUpload(const QString &folder, bool mainFolder);
// Keeps the six last "*.crash" and "*.dmp" files of the "crash" folder, in path order.
void cleanCrashFolder();

} // namespace corekit
