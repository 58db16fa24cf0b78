/*
 * Fetches an address through its own network access and keeps the body in memory. download()
 * starts the request, fileDownloaded() stores the result, and the receiver then reads it with
 * downloadedData(). Each finished request replaces the data of the one before.
 */
#include <common/filedownloader.h>

#include "downloadrequest.h"

#include <QDebug>
#include <QNetworkReply>
#include <QPointer>

FileDownloader::FileDownloader(const QString &url, QObject *parent)
    : QObject(parent)
{
    init();
    download(url);
}

FileDownloader::FileDownloader(QObject *parent)
    : QObject(parent)
{
    init();
}

void FileDownloader::init()
{
    downloads::trustApplicationCas();
    connect(&m_manager, &QNetworkAccessManager::finished, this, &FileDownloader::fileDownloaded);
    connect(&m_manager, &QNetworkAccessManager::sslErrors, this,
            [this](QNetworkReply *reply, const QList<QSslError> &errors) {
                // Not ignored: the request fails and still finishes, and the end deletes the reply
                // (deleted here already, it would never report its end).
                emit downloadeError(reply, errors);
                qDebug() << "FileDownloader: TLS errors:" << errors.size();
            });
}

void FileDownloader::download(const QString &url)
{
    m_manager.get(downloads::requestFor(url));
}

QByteArray FileDownloader::downloadedData() const
{
    return m_downloadedData;
}

void FileDownloader::fileDownloaded(QNetworkReply *pReply)
{
    // Judged once, before any signal goes out; a failed request clears the data, so an older body
    // is not taken for the new one.
    const bool failed = downloads::failed(pReply);
    m_downloadedData = failed ? QByteArray() : pReply->readAll();
    // The deletion waits for the event loop, so the reply can still be handed to the receivers
    // below.
    pReply->deleteLater();
    if (failed) {
        // A receiver of downloadFailed may delete this object, and the guard then prevents a
        // second emit on it.
        const QPointer<FileDownloader> self(this);
        emit downloadFailed(pReply, downloads::failureText(pReply));
        if (!self)
            return;
    }
    // Sent after a failure too, following downloadFailed and with empty data.
    emit downloaded();
}
