// The helper's uploads to the log service: the log folder as one archive, the newest dump, a new crash report.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

class UploadFile;

namespace helper {

// The tags of the three kinds of upload.
inline const QString UploadLogTag = QStringLiteral("upload_log_by_helper");
inline const QString UploadDumpTag = QStringLiteral("upload_dump_by_helper");
inline const QString UploadCrashTag = QStringLiteral("upload_crash_by_helper");

// The date and time a crash report's name holds: the first of its "_"-separated parts that is
// "yyyy-MM-dd-hhmmss" as a whole; invalid when no part is.
QDateTime crashReportTime(const QString &fileName);

} // namespace helper

// Each upload method returns whether an upload was started; its end comes as one
// recevieResponce(), after which the program ends. Single-threaded; uploadCrash() blocks while
// it waits for a report.
class uploadFiles : public QObject
{
    Q_OBJECT

public:
    // The application path is the installation folder, without a trailing "/".
    uploadFiles(const QString &server, int clientType, const QString &userId, const QString &applicationPath,
                QObject *parent = nullptr);
    ~uploadFiles() override;

    void setLogFolder(const QString &folder) { m_strLogDir = folder; }
    // Copy mode (true, the default) sends a copy of the log folder; direct mode the folder itself.
    void setUseBackupLog(bool copy) { m_bUseBackupLog = copy; }

    // The folder's "*.log" files, of the main program's only the newest (in copy mode only when
    // it is today's), packed into one archive in the working folder and sent. The working folder
    // goes once the upload succeeded, or at once when there is nothing to send.
    bool uploadLog();
    // The newest "*.dmp" of the application path's "crash" folder.
    bool uploadDump();
    // Waits for a new crash report of the main program or the pusher in the user's report
    // folder, copies it into the "crash" folder and sends the copy. False at once when the
    // report folder does not exist.
    bool uploadCrash();

    // The folder the log upload packs and then removes (the copy folder in copy mode).
    QString workFolder() const { return m_strWorkDir; }

signals:
    void recevieResponce(QVariant tag, QPair<int, int> status, QString reply);

private slots:
    void onUploadResponce(QVariant tag, QPair<int, int> status, QString reply);

private:
    bool makeCopyDirLogs();

    QString m_strServer;
    int m_nClientType;
    QString m_strUserId;
    QString m_strExePath;
    UploadFile *m_pUploader;
    QString m_strZipPath;
    QString m_strWorkDir;
    QString m_strLogDir;
    bool m_bUseBackupLog = true;
};
