// The start arguments: a normal start or a start from a web page, and the single instance.
#include "startupsteps.h"

#include "qdefapplication.h"

#include <common/starturl.h>

#include <corekit/commonconstants.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>
#include <corekit/systemutils.h>
#include <corekit/totalcommon.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <memory>

namespace startup {

namespace {

// userTypeMismatch treats every other number as the teacher's side, including the 0 that an
// unreadable user type yields.
const int StudentType = 1;

QString argumentText(char *argument)
{
    return QString::fromLocal8Bit(argument);
}

// This program's own name as processes are found: the running file's ("tavora" when installed).
QString thisProgramName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace

int getStartType(int argc, char **argv)
{
    if (argc <= 0)
        return -1;
    // The program's own path at index 0 is skipped, so a folder name cannot pass for a start URL.
    for (int i = 1; i < argc; ++i) {
        if (argumentText(argv[i]).contains(HttpConst::StartUrlScheme))
            return GlobalEnum::enStartFromWeb;
    }
    return GlobalEnum::enStartNormal;
}

bool analysisArguments(int argc, char **argv, QStringList &keys, QList<QVariant> &values)
{
    const int type = getStartType(argc, argv);
    // Stored before the type is checked, so a refused start leaves its type behind as well.
    DataSingleton::Instance()->setAppStartType(GlobalEnum::startType(type));
    if (type == -1) {
        // Keys and values are filled in step, one value for each key in the same order; a key
        // added here needs its value below.
        keys << QStringLiteral("function") << QStringLiteral("result");
        values << QStringLiteral("analysisArguments") << QStringLiteral("startType:unknown error");
        return false;
    }
    if (type == GlobalEnum::enStartNormal) {
        // With no waiting time given, a lock held by a running instance refuses this start at
        // once.
        if (createSingleInstanceMemory(ProgramName::MainExe))
            return true;
        showStartupWarning(QDefApplication::tr("Tips"), QDefApplication::tr("the app has been started,please close and retry"));
        keys << QStringLiteral("function") << QStringLiteral("starttype") << QStringLiteral("result");
        values << QStringLiteral("analysisArguments") << QStringLiteral("enStartNormal")
               << QStringLiteral("start failed: tavora already exist");
        return false;
    }
    if (type == GlobalEnum::enStartFromWeb) {
        for (int i = 1; i < argc; ++i) {
            const QString argument = argumentText(argv[i]);
            if (!argument.contains(HttpConst::StartUrlScheme))
                continue;
            // The check comes before the other instances are ended, so a URL for the wrong client
            // leaves a running class alone. Only the first argument with the scheme is examined,
            // because the loop breaks after it.
            if (!checkAwakeUserType(argument)) {
                keys << QStringLiteral("function") << QStringLiteral("starttype") << QStringLiteral("result");
                values << QStringLiteral("analysisArguments") << QStringLiteral("enStartFromWeb")
                       << QStringLiteral("start failed: awake user type is rong");
                return false;
            }
            break;
        }
        // The start from the web replaces every other instance and takes the lock over.
        totalcommon::killProcessByName(thisProgramName(), true);
        // The instances just ended may need a moment to disappear, so the lock is tried for up to
        // 3000 ms; the start goes on with either result.
        createSingleInstanceMemory(ProgramName::MainExe, 3000);
        return true;
    }
    return true;
}

QString startUrlKeys(const QString &argument)
{
    QStringList pairs = corekit::decodeStartUrl(argument).split(QLatin1Char('&'));
    for (QString &pair : pairs) {
        // The cut is at the first equals sign, so a value that contains one is hidden whole:
        // "a=b=c" becomes "a=***".
        const int equals = pair.indexOf(QLatin1Char('='));
        if (equals >= 0)
            pair = pair.left(equals) + QStringLiteral("=***");
    }
    return HttpConst::StartUrlScheme + pairs.join(QLatin1Char('&'));
}

int startUrlUserType(const QString &argument)
{
    const QStringList pairs = corekit::decodeStartUrl(argument).split(QLatin1Char('&'));
    for (const QString &pair : pairs) {
        // Exactly two parts are required: "user_type=2" gives 2, "user_type=" gives 0, and
        // "user_type=2=3" splits into three and is passed over for the next pair.
        const QStringList parts = pair.split(QLatin1Char('='));
        if (parts.size() == 2 && parts.first() == QLatin1String("user_type"))
            return parts.last().toInt();
    }
    // A URL that names no user type therefore counts as a student's, and a client of type 3
    // refuses it.
    return StudentType;
}

QString userTypeMismatch(int userType, int clientType)
{
    // Only the student side is compared: user type 1 with client type 3 gets the first warning, 0
    // with 1 the second, and 0 with 3 passes although the numbers differ.
    if (userType == StudentType && clientType != StudentType)
        return QDefApplication::tr("you are a student, and please use the student client!");
    if (userType != StudentType && clientType == StudentType)
        return QDefApplication::tr("you are a teacher, and please use the teacher client!");
    return QString();
}

bool checkAwakeUserType(const QString &argument)
{
    // Kept even when the check then fails. The client type compared next must already be stored,
    // which checkIniFile does earlier in runStartup.
    DataSingleton::Instance()->setAwakeFromWebUrl(argument);
    const QString mismatch = userTypeMismatch(startUrlUserType(argument), DataSingleton::Instance()->clientType());
    if (mismatch.isEmpty())
        return true;
    showStartupWarning(QDefApplication::tr("warning"), mismatch);
    return false;
}

bool createSingleInstanceMemory(const QString &key, int waitMs)
{
    // Made on the first use and kept to the end of the process. The kernel frees nothing here:
    // a holder that crashed is recognised by its process being gone, never by the lock's age.
    static std::unique_ptr<QLockFile> lock;
    // The file is chosen by the key of the first call; a later call with another key would still
    // try that same lock.
    if (!lock) {
        lock = std::make_unique<QLockFile>(QDir(totalcommon::applicationFolder()).filePath(key + QStringLiteral(".lock")));
        // Zero turns off expiry by age. With Qt's default of 30 seconds, a second start could take
        // the lock from an instance that has simply been running longer.
        lock->setStaleLockTime(0);
    }
    return lock->tryLock(waitMs);
}

void logArguments(int argc, char **argv)
{
    // A count of 1 is the program's path alone, which is not worth a record.
    if (argc <= 1)
        return;
    QStringList keys{QStringLiteral("function")};
    QList<QVariant> values{QStringLiteral("logArguments")};
    // Unlike the search for the URL, this begins at index 0, so one argument after the program
    // gives the keys "function", "arg0" and "arg1".
    for (int i = 0; i < argc; ++i) {
        const QString argument = argumentText(argv[i]);
        keys << QStringLiteral("arg%1").arg(i);
        values << (argument.contains(HttpConst::StartUrlScheme) ? startUrlKeys(argument) : argument);
    }
    CoreKit::Instance()->logReport(keys, values, QStringLiteral("FLAG"));
}

} // namespace startup
