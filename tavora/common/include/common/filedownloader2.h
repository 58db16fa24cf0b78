// Starts downloads through the program's one network access and hands the reply to the caller.
#pragma once

#include <QObject>
#include <QString>

class QNetworkReply;

// The caller connects to the reply, reads it, checks its error and deletes it. Addresses are
// normalised as corekit::normalizeDownloadUrl says; only http and https are fetched, TLS is verified.
class FileDownloader2 : public QObject
{
    Q_OBJECT

public:
    explicit FileDownloader2(QObject *parent = nullptr);

    QNetworkReply *download(const QString &url);
};
