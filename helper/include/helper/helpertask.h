// The helper's one argument: fields joined by "<****>", the first naming the task.
#pragma once

#include <QString>
#include <QStringList>

namespace helper {

enum class TaskKind {
    None,        // nothing to do: the program ends at once
    UploadLog,   // fields: word, server, client type, user id, application path, log folder, copy flag
    UploadDump,  // fields: word, server, client type, user id, application path, ...
    UploadCrash, // as UploadDump
    UploadOther, // an upload word somewhere, an unknown first field: nothing starts, the limit ends it
    Download,    // fields: word, URL, proposed file name
    CrashTip,    // fields: word, "1" (closes by itself) or "0", the message
};

struct Task
{
    TaskKind kind = TaskKind::None;
    QStringList fields; // the argument split at every "<****>", empty fields kept
};

// The task the argument names. An argument holding "uploadLog", "uploadDump" or "uploadCrash"
// anywhere is an upload and needs five fields, a log upload seven; otherwise one holding
// "downloadCloudDiskFile" is a download of exactly three fields. The crash message is told by
// its first field alone, so that no word of its text changes the task.
Task parseTask(const QString &argument);

// A client-type field as a number; a field that is no decimal number counts as 0.
int clientTypeOf(const QString &field);

} // namespace helper
