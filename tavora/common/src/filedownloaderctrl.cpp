/*
 * Runs downloads over one network access shared by all objects of the class and returns each
 * result with the caller's sign. download() files the reply with its sign in m_pendingReplies, and
 * fileDownloaded() uses that table to pick out its own replies. The table also tells the
 * destructor which replies are still open.
 */
#include <common/filedownloaderctrl.h>

#include "downloadrequest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

// Created by the first object; the destructor leaves it alone, since other objects may be using
// it.
QNetworkAccessManager *FileDownloaderCtrl::s_pSharedManager = nullptr;

FileDownloaderCtrl::FileDownloaderCtrl(QObject *parent)
    : QObject(parent)
{
    downloads::trustApplicationCas();
    if (!s_pSharedManager)
        s_pSharedManager = new QNetworkAccessManager;
    connect(s_pSharedManager, &QNetworkAccessManager::finished, this, &FileDownloaderCtrl::fileDownloaded);
}

FileDownloaderCtrl::~FileDownloaderCtrl()
{
    // The shared access would keep unfinished replies beyond this object's life, so they are given
    // up here.
    for (auto it = m_pendingReplies.cbegin(); it != m_pendingReplies.cend(); ++it)
        it.key()->deleteLater();
    m_pendingReplies.clear();
}

void FileDownloaderCtrl::download(const QString &url, const QVariant &sign)
{
    if (url.isEmpty())
        return;
    if (QNetworkReply *reply = s_pSharedManager->get(downloads::requestFor(url)))
        m_pendingReplies.insert(reply, sign);
}

void FileDownloaderCtrl::fileDownloaded(QNetworkReply *reply)
{
    // Every object hears every answer of the shared access.
    const auto it = m_pendingReplies.find(reply);
    if (it == m_pendingReplies.end())
        return;
    // Copied because erasing the entry below makes the iterator invalid.
    const QVariant sign = it.value();
    const bool failed = downloads::failed(reply);
    const QByteArray body = failed ? QByteArray() : reply->readAll();
    // Out of the table before anything is emitted: a receiver may start requests or delete us.
    m_pendingReplies.erase(it);
    reply->deleteLater();
    if (failed) {
        const QPointer<FileDownloaderCtrl> self(this);
        emit downloadFailed(sign, downloads::failureText(reply));
        if (!self)
            return;
    }
    // Also follows downloadFailed, then with an empty body, so a receiver of both signals hears of
    // a failed request twice.
    emit downloadedFinished(sign, body);
}
