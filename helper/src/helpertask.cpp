// The helper's argument split into its task.
#include <helper/helpertask.h>

#include <corekit/commonconstants.h>
#include <corekit/dealcrash.h>

namespace helper {

namespace {

// These counts include the task word itself, so five fields are the word and four values. Uploads
// and the crash message accept more; a download must match exactly.
constexpr int kUploadFields = 5;
constexpr int kLogUploadFields = 7;
constexpr int kDownloadFields = 3;
constexpr int kCrashTipFields = 3;

bool isUpload(const QString &argument)
{
    return argument.contains(ProcessProtocol::UploadLog) || argument.contains(ProcessProtocol::UploadDump)
           || argument.contains(ProcessProtocol::UploadCrash);
}

} // namespace

Task parseTask(const QString &argument)
{
    Task task;
    task.fields = argument.split(ProcessProtocol::FieldSeparator);
    // split() returns at least one field even for an empty argument, so first() is valid; the
    // empty word then matches no task.
    const QString &word = task.fields.first();
    if (word == CrashTip::Command) {
        if (task.fields.size() >= kCrashTipFields)
            task.kind = TaskKind::CrashTip;
    } else if (isUpload(argument)) {
        // An example of the last branch: "x<****>uploadLog<****>a<****>b<****>c" has enough fields
        // and holds an upload word, but not as its first field.
        if (task.fields.size() < kUploadFields)
            task.kind = TaskKind::None;
        else if (word == ProcessProtocol::UploadLog)
            // Without its log folder and copy flag there is nothing to send.
            task.kind = task.fields.size() >= kLogUploadFields ? TaskKind::UploadLog : TaskKind::None;
        else if (word == ProcessProtocol::UploadDump)
            task.kind = TaskKind::UploadDump;
        else if (word == ProcessProtocol::UploadCrash)
            task.kind = TaskKind::UploadCrash;
        else
            task.kind = TaskKind::UploadOther;
    } else if (argument.contains(ProcessProtocol::DownloadCloudDiskFile)) {
        // A separator within the URL or file name makes a fourth field, and the task stays None.
        if (task.fields.size() == kDownloadFields)
            task.kind = TaskKind::Download;
    }
    return task;
}

int clientTypeOf(const QString &field)
{
    bool number = false;
    // The whole field must be a number within int range: "12a" gives 0, "-3" gives -3.
    const int value = field.toInt(&number);
    return number ? value : 0;
}

} // namespace helper
