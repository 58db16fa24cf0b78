// The cloud-disk download: a save dialog, one GET, the file written where the user chose.
#pragma once

#include <QObject>
#include <QString>

class HTTPSRequest;
class QNetworkReply;

// The file filter of the save dialog for the proposed file name: "*.pptx ;; *.*", "*.ppt ;; *.*",
// "*.mp3 ;; *.*" or "*.mp4 ;; *.*" by the first of those that the name contains, else "* *.*".
QString saveFileFilter(const QString &fileName);

class DownloadFiles : public QObject
{
    Q_OBJECT

public:
    explicit DownloadFiles(QObject *parent = nullptr);
    ~DownloadFiles() override;

    // Asks where to save the file (Qt's own dialog), then starts the GET. False when the user
    // cancels; true once the request is under way, and downloadFinished() follows. A URL that
    // is not http or https is refused with the failure dialog before anything is asked (false).
    bool download(QString url, QString fileName);

signals:
    void downloadFinished();

private:
    void onReplyFinished(QNetworkReply *reply, const QString &savePath);
    void showFailure();

    HTTPSRequest *m_pRequest;
};
