// Fetches pictures into memory through one network access shared by all its objects; the
// caller tells the answers apart by the tag it gave each request.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

class QNetworkAccessManager;
class QNetworkReply;

// Each object hears only the answers to its own requests. Every request ends in one
// downloadedFinished with its tag; a failed one (a network or TLS error, or an HTTP status of
// 400 and above) emits downloadFailed with the tag and the error first and hands over empty
// data. Requests still open when the object goes are dropped without a signal.
class FileDownloaderCtrl : public QObject
{
    Q_OBJECT

public:
    explicit FileDownloaderCtrl(QObject *parent = nullptr);
    ~FileDownloaderCtrl() override;

    // An empty address sends nothing and emits nothing.
    void download(const QString &url, const QVariant &sign);

signals:
    void downloadedFinished(QVariant oSign, QByteArray oDownloadData);
    void downloadFailed(QVariant oSign, QString strError);

private slots:
    void fileDownloaded(QNetworkReply *reply);

private:
    QHash<QNetworkReply *, QVariant> m_pendingReplies;

    // Made with the first object, kept for the rest of the process.
    static QNetworkAccessManager *s_pSharedManager;
};
