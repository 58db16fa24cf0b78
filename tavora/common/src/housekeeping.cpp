/*
 * Limits the number of log and crash files and hands log folders to a helper program for upload.
 * The cleaning functions gather files, sort them so that those to keep come last, and pass them to
 * deleteAllButLast(). The upload functions start one helper process per folder and do not wait for
 * it. With the debug setting on, both cleaning and uploading are skipped, while startLogUpload()
 * itself does not check it.
 */
#include <common/housekeeping.h>

#include <corekit/commonconstants.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/systemutils.h>
#include <corekit/totalcommon.h>

#include <mirrow/mirrow.h>
#include <wirelink/wirelink.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

#include <algorithm>

namespace corekit {

namespace {

const int KeptFiles = 6;

// A missing setting counts as 0, so files are cleaned and uploaded by default.
bool debugInstallation()
{
    return CoreKit::Instance()->globalSettings()->value(QStringLiteral("/debug/enable"), 0).toInt() == 1;
}

QString applicationFolder()
{
    return totalcommon::applicationFolder();
}

// Deletes all but the last KeptFiles of the list; what cannot be deleted is skipped.
void deleteAllButLast(const QStringList &paths)
{
    // The list must have the files to keep at its end. With 8 paths, i takes 0 and 1 and the last
    // six stay; with six or fewer nothing is deleted.
    for (int i = 0; i + KeptFiles < paths.size(); ++i)
        QFile::remove(paths.at(i));
}

// Oldest first, as deleteAllButLast() needs it.
QStringList byAge(QFileInfoList files)
{
    std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const QDateTime ta = a.lastModified();
        const QDateTime tb = b.lastModified();
        // Equal times are settled by path, which keeps the order the same from run to run.
        return ta != tb ? ta < tb : a.absoluteFilePath() < b.absoluteFilePath();
    });
    QStringList paths;
    for (const QFileInfo &file : qAsConst(files))
        paths.append(file.absoluteFilePath());
    return paths;
}

} // namespace

void cleanLogFolder(const QString &folder)
{
    if (debugInstallation())
        return;
    QFileInfoList main;
    QFileInfoList others;
    for (const QFileInfo &entry : QDir(folder).entryInfoList({QStringLiteral("*.log")}, QDir::AllEntries | QDir::Hidden | QDir::System)) {
        // The filter also lets folders through, and a folder may be named like a log.
        if (!entry.isFile())
            continue;
        (entry.fileName().contains(QLatin1String("tavora")) ? main : others).append(entry);
    }
    // The two groups are counted apart, so many files of one kind cannot push out those of the
    // other: up to six of each remain.
    deleteAllButLast(byAge(main));
    deleteAllButLast(byAge(others));
}

void uploadLogsAndCleanCrashes()
{
    uploadLogFolders();
    cleanCrashFolder();
}

void uploadLogFolders()
{
    if (debugInstallation())
        return;
    const QString app = applicationFolder();
    startLogUpload(app + QStringLiteral("/log"), true);
    // Besides the main folder, each folder with "log-" in its name gets an upload of its own.
    for (const QFileInfo &entry : QDir(app).entryInfoList({QStringLiteral("*log-*")}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            startLogUpload(entry.absoluteFilePath(), false);
    }
}

void startLogUpload(const QString &folder, bool mainFolder)
{
    const QString app = applicationFolder();
    // The helper receives a single argument with seven joined fields, so their order is part of
    // the protocol. The join-room info must exist by now, because user_id is read from it.
    const QString argument = QStringList{ProcessProtocol::UploadLog, WireLink::client_serverIp,
                                         QString::number(DataSingleton::Instance()->clientType()),
                                         Mirrow::getInstance()->m_pJoinRoomInfo->user_id, app, folder,
                                         mainFolder ? QStringLiteral("1") : QStringLiteral("0")}
                                 .join(ProcessProtocol::FieldSeparator);
    // Detached, so the helper can go on after this program has ended.
    QProcess::startDetached(
        totalcommon::installedProgramPath(ProgramName::HelperExe, app, QCoreApplication::applicationDirPath()), {argument});
}

void cleanCrashFolder()
{
    if (debugInstallation())
        return;
    QStringList paths;
    const QDir crash(applicationFolder() + QStringLiteral("/crash"));
    for (const QFileInfo &entry : crash.entryInfoList({QStringLiteral("*.crash"), QStringLiteral("*.dmp")}, QDir::AllEntries | QDir::Hidden | QDir::System)) {
        if (entry.isFile())
            paths.append(entry.absoluteFilePath());
    }
    // Sorted by path and not by time: the names decide which files stay. Both file types share the
    // one limit of six.
    std::sort(paths.begin(), paths.end());
    deleteAllButLast(paths);
}

} // namespace corekit
