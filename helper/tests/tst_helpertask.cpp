// The helper's argument from tables: which task each argument names, the client-type field, the
// save dialog's filter, and a run that ends at once when there is nothing to do.
#include <helper/downloadfiles.h>
#include <helper/helperrun.h>
#include <helper/helpertask.h>

#include <testsupport/qtprinters.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

using helper::TaskKind;

namespace {

// Joins the fields as the calling programs do. Empty ones keep their separators: three empty
// fields give <****><****>.
QString joined(std::initializer_list<const char *> fields)
{
    QStringList list;
    for (const char *field : fields)
        list << QString::fromUtf8(field);
    return list.join(QStringLiteral("<****>"));
}

// Turns a kind into text so that a failed comparison prints names instead of numbers. There is no
// default branch, so compilers that check enum switches can point out a kind added later.
const char *nameOf(TaskKind kind)
{
    switch (kind) {
    case TaskKind::None: return "None";
    case TaskKind::UploadLog: return "UploadLog";
    case TaskKind::UploadDump: return "UploadDump";
    case TaskKind::UploadCrash: return "UploadCrash";
    case TaskKind::UploadOther: return "UploadOther";
    case TaskKind::Download: return "Download";
    case TaskKind::CrashTip: return "CrashTip";
    }
    return "?";
}

struct DispatchCase
{
    // Printed when the row fails, to tell which case it was.
    const char *what;
    QString argument;
    TaskKind kind;
};

// The rows fix the parser's rules. Command words are case-sensitive and may stand inside a longer
// field. A download has exactly three fields, a dump or crash upload at least five, and seven are
// enough for a log upload where six are not. An upload word inside a download's address turns
// three fields into nothing to do and five into UploadOther, while showCrashTip wins over an
// upload word in its text. Rows of kind None are also run for real by the last test.
const DispatchCase kDispatch[] = {
    {"no argument", QString(), TaskKind::None},
    {"no command word", QStringLiteral("hello world"), TaskKind::None},
    {"only separators", joined({"", "", ""}), TaskKind::None},
    {"download of 2 fields", joined({"downloadCloudDiskFile", "https://h/f.ppt"}), TaskKind::None},
    {"download of 3 fields", joined({"downloadCloudDiskFile", "https://h/f.ppt", "f.ppt"}), TaskKind::Download},
    {"download of 4 fields", joined({"downloadCloudDiskFile", "https://h/f.ppt", "f.ppt", "x"}), TaskKind::None},
    {"the word inside a field", joined({"x-downloadCloudDiskFile", "https://h/f.ppt", "f.ppt"}), TaskKind::Download},
    {"an upload word in a download", joined({"downloadCloudDiskFile", "https://h/uploadLog.ppt", "f.ppt"}), TaskKind::None},
    {"an upload word in a long download",
     joined({"downloadCloudDiskFile", "https://h/uploadLog.ppt", "f.ppt", "a", "b"}), TaskKind::UploadOther},
    {"dump upload of 4 fields", joined({"uploadDump", "https://s", "2", "u1"}), TaskKind::None},
    {"dump upload of 5 fields", joined({"uploadDump", "https://s", "2", "u1", "/app"}), TaskKind::UploadDump},
    {"dump upload of 6 fields", joined({"uploadDump", "https://s", "2", "u1", "/app", "more"}), TaskKind::UploadDump},
    {"crash upload of 5 fields", joined({"uploadCrash", "https://s", "2", "u1", "/app"}), TaskKind::UploadCrash},
    {"log upload of 5 fields", joined({"uploadLog", "https://s", "2", "u1", "/app"}), TaskKind::None},
    {"log upload of 6 fields", joined({"uploadLog", "https://s", "2", "u1", "/app", "/app/log"}), TaskKind::None},
    {"log upload of 7 fields", joined({"uploadLog", "https://s", "2", "u1", "/app", "/app/log", "1"}), TaskKind::UploadLog},
    {"upload words in lower case", joined({"uploaddump", "https://s", "2", "u1", "/app"}), TaskKind::None},
    {"the crash message", joined({"showCrashTip", "1", "crashed, restarting"}), TaskKind::CrashTip},
    {"a crash message naming an upload", joined({"showCrashTip", "0", "uploadLog failed"}), TaskKind::CrashTip},
    {"a crash message without text", joined({"showCrashTip", "1"}), TaskKind::None},
};

} // namespace

TEST(HelperTask, EachArgumentNamesItsTask)
{
    // Kinds are compared by their names, and the row's description is added to the message.
    for (const DispatchCase &c : kDispatch)
        EXPECT_STREQ(nameOf(helper::parseTask(c.argument).kind), nameOf(c.kind)) << c.what;
    // Empty fields count: the split keeps them.
    EXPECT_EQ(helper::parseTask(joined({"uploadDump", "", "", "", ""})).fields.size(), 5);
}

// The whole field must be an integer: "2a" and "1.5" give 0 and not their leading digits. A wrong
// field therefore cannot be told from a real "0".
TEST(HelperTask, AClientTypeThatIsNoNumberCountsAsZero)
{
    const struct
    {
        const char *field;
        int type;
    } cases[] = {{"2", 2}, {"3", 3}, {"0", 0}, {"abc", 0}, {"", 0}, {"2a", 0}, {"1.5", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(helper::clientTypeOf(QString::fromLatin1(c.field)), c.type) << c.field;
}

// The suffix is looked for anywhere in the name, not just at its end: a.pptx.mp4 gets the pptx
// filter. Since ".pptx" also contains ".ppt", the longer suffix has to be tried first, or
// lesson.pptx would be offered as *.ppt. Names that match none of the known suffixes get the
// general filter "* *.*".
TEST(HelperTask, TheSaveDialogFiltersByTheProposedName)
{
    const struct
    {
        const char *name;
        const char *filter;
    } cases[] = {
        {"lesson.pptx", "*.pptx ;; *.*"}, {"lesson.ppt", "*.ppt ;; *.*"},   {"song.mp3", "*.mp3 ;; *.*"},
        {"film.mp4", "*.mp4 ;; *.*"},     {"notes.pdf", "* *.*"},           {"noname", "* *.*"},
        {"a.pptx.mp4", "*.pptx ;; *.*"},  {"LESSON.PPTX", "* *.*"}, // case-sensitive
    };
    for (const auto &c : cases)
        EXPECT_EQ(saveFileFilter(QString::fromLatin1(c.name)), QString::fromLatin1(c.filter)) << c.name;
}

// With nothing to do, start() returns false and does not emit ended, so a caller has to finish on
// the return value; one that waited for the signal would hang.
TEST(HelperTask, ARunWithNothingToDoEndsAtOnce)
{
    for (const DispatchCase &c : kDispatch) {
        // Rows that name a task are skipped, since starting them would open dialogs or begin
        // transfers.
        if (c.kind != TaskKind::None)
            continue;
        HelperRun run(c.argument);
        QSignalSpy ended(&run, &HelperRun::ended);
        EXPECT_FALSE(run.start()) << c.what;
        // Neither worker object may have been created for an argument that was turned down.
        EXPECT_EQ(run.uploader(), nullptr) << c.what;
        EXPECT_EQ(run.downloader(), nullptr) << c.what;
        EXPECT_EQ(ended.count(), 0) << c.what;
    }
}
