// Fetches one picture or small file at a time into memory, through a network access of its own.
#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslError>
#include <QString>

class QNetworkReply;

// Every finished request ends in downloaded(), after which downloadedData() holds its body. A
// request that failed (a network or TLS error, or an HTTP status of 400 and above) first emits
// downloadFailed with the reply and the error, and leaves the data empty; a certificate that
// does not verify is reported before that by downloadeError. Addresses are normalised as
// corekit::normalizeDownloadUrl says; only http and https are fetched.
class FileDownloader : public QObject
{
    Q_OBJECT

public:
    // Starts the download at once.
    FileDownloader(const QString &url, QObject *parent);
    explicit FileDownloader(QObject *parent = nullptr);

    void download(const QString &url);
    QByteArray downloadedData() const;

signals:
    void downloadeError(QNetworkReply *reply, QList<QSslError> errors);
    // The reply is valid during the emission only.
    void downloadFailed(QNetworkReply *reply, QString error);
    void downloaded();

private slots:
    void fileDownloaded(QNetworkReply *pReply);

private:
    void init();

    QNetworkAccessManager m_manager;
    QByteArray m_downloadedData;
};
