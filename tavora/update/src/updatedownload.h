// The update's downloads and what follows them: the progress form, the download of the whole or
// the increment package with its MD5 check, the unpacking and the package check, the updater put
// in place with its backup, the cancel question, the finished form, and the update folder's
// housekeeping. Owned by UpdateMediator, which it tells by signals.
#pragma once

#include "updaterules.h"

#include <QObject>
#include <QPointer>
#include <QString>

class HTTPSRequest;
class OnUpdatingForm;
class QNetworkReply;

// Where an update works: the application folder holds the ini file, the update folder and the
// update journal; the installation folder the programs, the updater's backup and the public key.
struct UpdateFolders
{
    QString appFolder;
    QString installFolder;
    // This program's: corekit's application folder and the programs' folder.
    static UpdateFolders ofThisProgram();
};

// GUI thread only. Every failure ends in sig_failed (the mediator shows the failure form), after
// sig_status with 2 where the download itself failed.
class UpdateDownload : public QObject
{
    Q_OBJECT

public:
    UpdateDownload(HTTPSRequest *request, const UpdateFolders &folders, QObject *parent);
    ~UpdateDownload() override;

    const UpdateFolders &folders() const { return m_folders; }
    // The update folder: ini "/http/update-forder" ("update" when empty) in the application folder.
    QString updateFolder() const;
    // A new check begins: the user's earlier cancel is forgotten.
    void resetCancel() { m_bCancelled = false; }
    // The last check's offer, which the downloads follow.
    void setOffer(const updaterules::VersionOffer &offer) { m_offer = offer; }

    // Replaces the progress form by a new hidden one.
    void createUpdatingForm(bool smart);
    // Shows the progress form with the expected size and starts the offer's download.
    void start(int size);
    // Closes the progress form, if there is one, and forgets it.
    void closeUpdatingForm();

    void downLoadInstallExe();
    void downLoadIncrementUpdatePackage();
    // Unpacks the package file into the folder and removes the file; the folder must then pass
    // the package check before a "updater" in it replaces the installed one (kept as its backup
    // until the copy succeeded). False after any failure, the folder removed but when the archive
    // could not be unpacked.
    bool unCompressPackage(const QString &strPackageName, const QString &strDesFolder);

    // An https address on the service's host (ini "/http/domain") or one that ini
    // "/http/update-hosts" lists: the only addresses downloaded from or opened in the browser.
    static bool isUpdateAddress(const QString &url);

    void removeUpdateFolder();
    // Settles an update cut short (the updater's journal), then puts an updater backup, which a
    // failed update leaves, back in place.
    void restoreUpdaterBackup();

signals:
    void sig_failed();
    void sig_status(int status);
    // The hand-over: the finished form's choice, whether the updater starts the program again.
    void sig_startUpdater(bool restart);
    // The user confirmed the cancel: the program ends.
    void sig_cancelled();
    // The whole package's finished form was closed without installing.
    void sig_finishClosed();

private:
    enum class Kind { Whole, Increment };
    void download(Kind kind);
    void onProgress(QNetworkReply *reply, qint64 received, qint64 total);
    void onFinished(QNetworkReply *reply, Kind kind);
    void askCancel();
    void showFinishForm(Kind kind);
    bool checkPackage(const QString &folder);
    QString installedUpdater() const;

    HTTPSRequest *m_pRequest; // the mediator's
    UpdateFolders m_folders;
    QString m_strUpdateFolder;
    updaterules::VersionOffer m_offer;
    QPointer<OnUpdatingForm> m_pUpdatingForm;
    bool m_bCancelled = false;
    qint64 m_nDownloadedBytes = 0;
};
