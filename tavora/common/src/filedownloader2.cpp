#include <common/filedownloader2.h>

#include "downloadrequest.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

// The program's one access for these downloads, made on first use and kept to the end.
QNetworkAccessManager *processManager()
{
    static QNetworkAccessManager *const manager = new QNetworkAccessManager;
    return manager;
}

} // namespace

FileDownloader2::FileDownloader2(QObject *parent)
    : QObject(parent)
{
    downloads::trustApplicationCas();
}

QNetworkReply *FileDownloader2::download(const QString &url)
{
    return processManager()->get(downloads::requestFor(url));
}
