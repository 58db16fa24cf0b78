// The cloud-disk download and its failure dialog.
#include <helper/downloadfiles.h>

#include <corekit/httpsrequest.h>
#include <corekit/kxconfirmdialog.h>

#include <QFile>
#include <QFileDialog>
#include <QNetworkReply>
#include <QUrl>

QString saveFileFilter(const QString &fileName)
{
    // The order matters: "a.pptx" also contains ".ppt", so the longer suffix is tried first. The
    // match is case-sensitive, so "A.PPTX" gets the general filter.
    for (const char *suffix : {".pptx", ".ppt", ".mp3", ".mp4"}) {
        if (fileName.contains(QLatin1String(suffix)))
            return QStringLiteral("*%1 ;; *.*").arg(QLatin1String(suffix));
    }
    return QStringLiteral("* *.*");
}

DownloadFiles::DownloadFiles(QObject *parent) : QObject(parent), m_pRequest(new HTTPSRequest(this))
{
}

DownloadFiles::~DownloadFiles() = default;

bool DownloadFiles::download(QString url, QString fileName)
{
    // Only the cloud disk's web addresses are fetched, never a local file or another scheme.
    const QString scheme = QUrl(url).scheme().toLower();
    // An address without a scheme has an empty one here and is refused as well.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        showFailure();
        return false;
    }
    // Qt's own dialog rather than the desktop's: the same on every desktop, and a test can answer it.
    const QString savePath = QFileDialog::getSaveFileName(nullptr, tr("save file"), fileName, saveFileFilter(fileName),
                                                          nullptr, QFileDialog::DontUseNativeDialog);
    // Cancelling is no failure: no message, no request and no downloadFinished(), just the false
    // result.
    if (savePath.isEmpty())
        return false;
    QNetworkReply *reply = m_pRequest->requestUrlByGet(url, true);
    // The lambda carries the reply and its path, so no member holds them. With this as context,
    // the connection ends when the object is destroyed.
    connect(reply, &QNetworkReply::finished, this, [this, reply, savePath] { onReplyFinished(reply, savePath); });
    return true;
}

void DownloadFiles::onReplyFinished(QNetworkReply *reply, const QString &savePath)
{
    if (!reply || reply->error() != QNetworkReply::NoError) {
        // Blocks until the user closes the message, so downloadFinished() is emitted only after
        // that.
        showFailure();
    } else {
        const QByteArray body = reply->readAll();
        reply->disconnect(this);
        QFile file(savePath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(body);
            file.flush();
            file.close();
        }
    }
    // This runs inside the reply's own finished() signal, so it must not be deleted directly.
    if (reply)
        reply->deleteLater();
    emit downloadFinished();
}

void DownloadFiles::showFailure()
{
    // Deletes itself once closed.
    auto *dialog = new KXConfirmDialog(nullptr, tr("Tips"), tr("download failed!"), KXConfirmDialog::OkButton, true,
                                       KXConfirmDialog::tr("confirm"), KXConfirmDialog::tr("cancel"), true, nullptr);
    dialog->setWindowFlags(dialog->windowFlags() | Qt::WindowStaysOnTopHint);
    // exec() runs a nested event loop, in which timers such as the run's limit still fire.
    dialog->exec();
}
