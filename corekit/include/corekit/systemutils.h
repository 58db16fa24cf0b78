// Small system helpers shared by all programs: processes by name, the saved-info file, folder sizes,
// zip archives, the self-closing tip and character conversions.
#pragma once

#include <corekit/corekit_global.h>

#include <QString>
#include <QVector>

#include <string>

class QPoint;
class QSize;
class QWidget;

namespace totalcommon {

// Processes. Names are compared without regard to case and with a trailing ".exe" removed on
// both sides ("pusher.exe" finds "pusher"); a process's name is the file name of its executable.
// Only processes of the calling user are seen.

// The file of a program of the installation, from its name in the shared constants: the name
// without a trailing ".exe" ("helper.exe" is the file "helper").
COREKIT_EXPORT QString programFileName(const QString &exeName);

// A process with the id exists and has not ended (a zombie counts as ended).
COREKIT_EXPORT bool isProcessRunning(int processId);
// At least one process of the name runs. With a count pointer every process is counted, the
// number is stored there and logged.
COREKIT_EXPORT bool isProcessRunning(const QString &exeName, int *count = nullptr);
// Ends every process of the name at once (SIGKILL), the calling process last and only when
// spareSelf is false. Failures are ignored.
COREKIT_EXPORT void killProcessByName(const QString &exeName, bool spareSelf);
// The installation-scoped form: ends at once (SIGKILL) only the processes of the name whose
// executable lies in installFolder or below it, so that another installation's programs of the
// same name run on, then waits up to waitMs for them to be gone. True when none is left (also
// when there was none); the calling process is never ended.
COREKIT_EXPORT bool killProcessByName(const QString &exeName, const QString &installFolder, int waitMs);

// A translucent label with the text, child of the parent (a window of its own without one),
// at pos in the parent's coordinates (or the screen's), deleted msec later unless gone by
// then. GUI thread only.
COREKIT_EXPORT void showAutoClosedTip(const QString &text, QSize size, int msec, QPoint pos, QWidget *parent);

// The saved-info file "SaveInfo/SaveInfo.ini" in the per-user configuration folder of the
// program (Qt's AppConfigLocation); the folder is created when missing.
COREKIT_EXPORT QString getSavedInfoFilePath();
// Creates the saved-info file when missing and gives it user-only access (0600): called around
// writes of account data, which must never be readable by other users.
COREKIT_EXPORT void restrictSavedInfoFile();
// The group "AccountPwd" of the saved-info file has at least one key.
COREKIT_EXPORT bool isExistSavedAccountPwd();
// Removes every key of the group "AccountPwd".
COREKIT_EXPORT void clearSavedPassward();

// Bytes of the ordinary, not hidden files in the folder and all its sub-folders; symbolic
// links are not followed. 0 for a missing folder.
COREKIT_EXPORT quint64 getDirSize(const QString &folder);

// Writes a zip archive (deflate level 6) with one entry per file, named by the file name alone
// (backslashes count as separators). Paths and entry names are UTF-8. A file that cannot be
// read is left out; an archive that cannot be created is reported in a "FLAG" record.
COREKIT_EXPORT void doCompress(const QVector<QString> &files, QString archive);
// Extracts the whole archive into the destination folder (created when missing). An archive
// with an absolute entry, a ".." component, a link entry, or an entry that would land outside
// the folder through an existing link is refused as a whole before anything is written.
// True when every entry was extracted.
COREKIT_EXPORT bool doUncompress(QString archive, QString destination);

// Bytes in the locale's encoding to wide characters, at most 2000; an invalid sequence ends
// the text there.
COREKIT_EXPORT std::wstring MultiToWide(const std::string &text);
// Wide characters to the Chinese (Simplified) code page 936 (GBK), at most 2000 bytes and
// never half a character; a character GBK cannot hold ends the text there.
COREKIT_EXPORT std::string WideToMulti(const std::wstring &text);
// Full-width forms U+FF01..U+FF5E to ASCII, U+3000 to a space, U+3002 to ".".
COREKIT_EXPORT QString FullToHalf(const QString &text);
// The reverse: a space to U+3000, "." to U+3002, other printable ASCII to full-width forms.
COREKIT_EXPORT QString HalfToFull(const QString &text);

} // namespace totalcommon
