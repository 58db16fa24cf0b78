// The helper's log, dump and crash-report uploads.
#include <helper/uploadfiles.h>

#include <corekit/systemutils.h>
#include <corekit/uploadfile.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QUuid>
#include <QVector>

#include <algorithm>

namespace helper {

namespace {

// How long uploadCrash waits for the report: polls a second apart.
constexpr int kCrashPolls = 720;
// 720 polls of 1000 ms make a wait of at most 720 seconds, or twelve minutes, the same length as
// the report window below.
constexpr int kCrashPollPauseMs = 1000;
// A report counts when its time lies this close to the start of the wait.
constexpr qint64 kCrashReportWindowMs = 720000;

// The patterns match names, not kinds, so a folder with a fitting name is listed too; uploadCrash
// filters those out with isFile once its wait is over.
QStringList crashReportNames(const QDir &folder)
{
    return folder.entryList({QStringLiteral("tavora*.crash"), QStringLiteral("pusher*.crash")},
                            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

// Takes the first underscore-separated part that has the stamp's shape:
// tavora_2024-05-01-101530_host.crash gives 10:15:30 on 1 May 2024. A name without such a part
// gives an invalid time, as does a stamp with an impossible date such as month 13, so callers must
// check isValid.
QDateTime crashReportTime(const QString &fileName)
{
    // The anchors demand that the whole part is the stamp: 2024-05-01-101530.crash, with no
    // underscore before the suffix, does not match.
    static const QRegularExpression stamp(QStringLiteral("^(\\d){4}-(\\d){2}-(\\d){2}-(\\d){6}$"));
    for (const QString &part : fileName.split(QLatin1Char('_'))) {
        if (stamp.match(part).hasMatch())
            return QDateTime::fromString(part, QStringLiteral("yyyy-MM-dd-hhmmss"));
    }
    return QDateTime();
}

} // namespace helper

// The log folder and the backup flag that uploadLog reads are not among the arguments; they have
// to be in place before uploadLog is called.
uploadFiles::uploadFiles(const QString &server, int clientType, const QString &userId, const QString &applicationPath,
                         QObject *parent)
    : QObject(parent)
    , m_strServer(server)
    , m_nClientType(clientType)
    , m_strUserId(userId)
    , m_strExePath(applicationPath)
    , m_pUploader(new UploadFile(server, clientType, userId))
{
    // The parent owns the uploader from here on, which is why the destructor has nothing to
    // delete. The connection is made before an upload can start, so no response is missed.
    m_pUploader->setParent(this);
    connect(m_pUploader, &UploadFile::recResponce, this, &uploadFiles::onUploadResponce);
}

uploadFiles::~uploadFiles() = default;

// True means that an upload was handed to the uploader, not that it succeeded; the outcome comes
// later through recevieResponce. False means that nothing was sent, and then no response follows.
bool uploadFiles::uploadLog()
{
    if (m_bUseBackupLog) {
        qDebug() << "helper -----uploadLog:m_bUseBackupLog:true)";
        if (!makeCopyDirLogs())
            return false;
    } else {
        qDebug() << "helper -----uploadLog:m_bUseBackupLog:false)--" << m_strLogDir;
        m_strWorkDir = m_strLogDir;
    }

    // The filter leaves out zip archives, so one left in the folder by an earlier upload is not
    // packed again. Folders named like logs do get through, hence the isFile test in the loop.
    const QFileInfoList entries = QDir(m_strWorkDir).entryInfoList(
        {QStringLiteral("*.log")}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    qDebug() << "helper -----oInfoList.size()--" << entries.size();
    QStringList mainLogs;
    QVector<QString> sources;
    for (const QFileInfo &entry : entries) {
        if (!entry.isFile())
            continue;
        if (entry.fileName().contains(QLatin1String("tavora")))
            mainLogs.append(entry.absoluteFilePath());
        else
            sources.append(entry.absoluteFilePath());
    }
    // Of the main program's logs only the newest goes; a copy of the running log folder sends
    // it only when it is today's.
    std::sort(mainLogs.begin(), mainLogs.end());
    // Sorting by path puts the latest date last when the names differ in their date alone: of
    // tavora-2024-05-01.log and tavora-2024-05-02.log the second is taken. With a copied folder it
    // is still left out if today is 3 May.
    if (!mainLogs.isEmpty()) {
        const QString newest = mainLogs.last();
        if (!m_bUseBackupLog || newest.contains(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))))
            sources.append(newest);
    }

    if (sources.isEmpty()) {
        qDebug() << "helper -----oSrcLogs--empty";
        QDir(m_strWorkDir).removeRecursively();
        return false;
    }
    qDebug() << "helper -----!oSrcLogs.isEmpty()";
    const QDateTime now = QDateTime::currentDateTime();
    // Date and time come from one reading of the clock, so they agree even around midnight, as in
    // 2024-05-02_10-15-30-123_logs.zip. The archive lies in the work folder, so removing that
    // folder removes it as well.
    m_strZipPath = m_strWorkDir + QLatin1Char('/') + now.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('_')
                   + now.toString(QStringLiteral("hh-mm-ss-zzz")) + QStringLiteral("_logs.zip");
    totalcommon::doCompress(sources, m_strZipPath);
    m_pUploader->uploadFile(m_strZipPath, helper::UploadLogTag);
    return true;
}

// Copies the log folder to a sibling with a fresh name and makes that the work folder, so the
// archive is built from files the running program no longer writes to. On false, uploadLog stops
// before it collects anything.
bool uploadFiles::makeCopyDirLogs()
{
    const QDir logFolder(m_strLogDir);
    if (m_strLogDir.isEmpty() || !logFolder.exists()) {
        qDebug() << "helper -----makeCopyDirLogs--!dir.exists())";
        return false;
    }
    const QString uuid = QUuid::createUuid().toString();
    if (uuid.isEmpty() || m_strExePath.isEmpty()) {
        qDebug() << "helper -----makeCopyDirLogs--m_strExePath--" << m_strExePath;
        return false;
    }
    // QUuid's text keeps its braces, so a folder named log gets a copy named log-{...}. The member
    // is set here because uploadLog and onUploadResponce both work on it afterwards.
    m_strWorkDir = m_strLogDir + QLatin1Char('-') + uuid;
    QDir().mkpath(m_strWorkDir);

    // Takes the files of the top level, whatever their suffix; subfolders and symbolic links stay
    // out. The choice of *.log is made later, in uploadLog.
    const QFileInfoList files = logFolder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    if (files.isEmpty()) {
        qDebug() << "helper -----makeCopyDirLogs--fileList.size() <= 0)";
        return false;
    }
    for (const QFileInfo &file : files)
        QFile::copy(file.absoluteFilePath(), m_strWorkDir + QLatin1Char('/') + file.fileName());
    qDebug() << "helper -----makeCopyDirLogs-- return true";
    return true;
}

// Sends one dump, the last by name, from the crash folder under the application path. It is the
// newest as long as the names begin with their time. The file stays there after the upload.
bool uploadFiles::uploadDump()
{
    QStringList dumps;
    const QFileInfoList entries = QDir(m_strExePath + QStringLiteral("/crash"))
                                      .entryInfoList({QStringLiteral("*.dmp")}, QDir::AllEntries | QDir::Hidden
                                                                                    | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isFile())
            dumps.append(entry.absoluteFilePath());
    }
    if (dumps.isEmpty())
        return false;
    std::sort(dumps.begin(), dumps.end());
    m_pUploader->uploadFile(dumps.last(), helper::UploadDumpTag);
    return true;
}

// Waits for the system to write a crash report, copies it into the application's crash folder
// under a name built from its time, and uploads that copy. False means that no upload was started.
bool uploadFiles::uploadCrash()
{
    const QDateTime start = QDateTime::currentDateTime();
    const QDir reports(QDir::homePath() + QStringLiteral("/Library/Logs/DiagnosticReports"));
    // No report folder (as on this system without a crash reporter): nothing will come.
    if (!reports.exists())
        return false;

    // Blocks the program while it waits: the limit timer cannot end it meanwhile.
    const int before = helper::crashReportNames(reports).size();
    QStringList listing;
    // The list is read before the pause, so a report that has just appeared gets another second
    // before it is used. If the count does not change, the last list is still examined after the
    // full wait, and a recent report that was already there can be chosen.
    for (int poll = 1; poll <= helper::kCrashPolls; ++poll) {
        listing = helper::crashReportNames(reports);
        QThread::msleep(helper::kCrashPollPauseMs);
        if (listing.size() != before)
            break;
    }

    QStringList candidates;
    // The distance counts in both directions: a report stamped 719 seconds before or after the
    // start passes, one at exactly 720 seconds does not.
    for (const QString &name : qAsConst(listing)) {
        const QDateTime time = helper::crashReportTime(name);
        if (QFileInfo(reports.filePath(name)).isFile() && time.isValid()
            && qAbs(time.msecsTo(start)) < helper::kCrashReportWindowMs)
            candidates.append(name);
    }
    if (candidates.isEmpty())
        return false;
    // The order is by name: within one prefix the later stamp comes last, but a tavora report
    // sorts after a pusher one whatever their times.
    std::sort(candidates.begin(), candidates.end());
    const QString report = reports.path() + QLatin1Char('/') + candidates.last();

    if (m_strExePath.isEmpty())
        return false;
    const QString crashFolder = m_strExePath + QStringLiteral("/crash");
    QDir().mkpath(crashFolder);
    const QString target = crashFolder + QLatin1Char('/')
                           + helper::crashReportTime(candidates.last()).toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"))
                           + QStringLiteral("_crashMac.crash");
    // The copy kept in the crash folder marks a report as handled, so a later call that picks the
    // same report does not send it twice.
    if (QFileInfo::exists(target))
        return false;
    QFile::copy(report, target);
    m_pUploader->uploadFile(target, helper::UploadCrashTag);
    return true;
}

// A zero first status counts as success. A failed log upload leaves the work folder and its
// archive in place, and dump and crash files are not touched here. The cleanup comes before the
// signal, so a listener that ends the program on it does not cut the removal short.
void uploadFiles::onUploadResponce(QVariant tag, QPair<int, int> status, QString reply)
{
    if (status.first == 0 && tag.toString() == helper::UploadLogTag)
        QDir(m_strWorkDir).removeRecursively();
    emit recevieResponce(tag, status, reply);
}
