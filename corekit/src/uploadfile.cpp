// The signed multipart upload of one log archive, dump or crash report.
#include <corekit/uploadfile.h>

#include <corekit/commonconstants.h>
#include <corekit/computersign.h>
#include <corekit/digests.h>
#include <corekit/httpsrequest.h>
#include <corekit/totalcommon.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QNetworkReply>

namespace {

// Sends one file as a multipart form together with its MD5 and a signature. uploadFile checks the
// input and reads the file whole before anything is posted; input it turns away goes through
// refuse, and a finished request through onRecevieResponce. Both emit recResponce, so a caller
// listens to one signal for either outcome.
const QString kUploadPath = QStringLiteral("/i/device/log/upload");
const QString kFileField = QStringLiteral("log_file");

} // namespace

UploadFile::UploadFile(const QString &baseAddress, int clientType, const QString &userId)
    : m_pRequest(new HTTPSRequest(this)), m_baseAddress(baseAddress),
      m_clientType(totalcommon::clientTypeToClientServerType(clientType)), m_userId(userId)
{
    connect(m_pRequest, &HTTPSRequest::postRequestFinished, this, &UploadFile::onRecevieResponce);
}

UploadFile::~UploadFile() = default;

void UploadFile::uploadFile(QString filePath, QString tag)
{
    if (filePath.isEmpty()) {
        refuse(tag, QNetworkReply::ContentNotFoundError, QStringLiteral("no file named"));
        return;
    }
    if (!QFileInfo(filePath).isFile()) {
        refuse(tag, QNetworkReply::ContentNotFoundError, QStringLiteral("no such file: ") + filePath);
        return;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(tag, QNetworkReply::ContentAccessDenied, QStringLiteral("file cannot be read: ") + filePath);
        return;
    }
    // Read once, so the MD5 and the body sent describe the same bytes even if the log grows
    // meanwhile.
    const QByteArray bytes = file.readAll();
    file.close();
    // readAll also returns an empty array on a read error, so that case is refused here too.
    if (bytes.isEmpty()) {
        refuse(tag, QNetworkReply::ContentNotFoundError, QStringLiteral("file is empty: ") + filePath);
        return;
    }
    const QString md5 = totalcommon::toMD5(bytes);
    if (m_baseAddress.isEmpty()) {
        refuse(tag, QNetworkReply::ProtocolUnknownError, QStringLiteral("no service address"));
        return;
    }

    const QMap<QString, QString> fields{
        {HttpConst::AppId, totalcommon::getSecretKey(totalcommon::AppId)},
        {QStringLiteral("client_type"), QString::number(m_clientType)},
        {QStringLiteral("computer_unique_sign"), totalcommon::getUniqueSignForComputer()},
        {QStringLiteral("log_file_md5"), md5},
        {HttpConst::Timestamp, QString::number(QDateTime::currentMSecsSinceEpoch())},
        {QStringLiteral("user_id"), m_userId},
        {QStringLiteral("version"), totalcommon::getProductVersion()},
    };
    QMap<QString, QString> form = fields;
    // The signature covers every field but itself. The file content is covered through
    // log_file_md5; a field added only to form would go out unsigned.
    form.insert(HttpConst::Sign, totalcommon::signParameters(fields));

    // Windows paths name the same file: only the last component goes out.
    QString fileName = filePath;
    // "C:\logs\a.zip" becomes "a.zip". Without a separator lastIndexOf gives -1, so mid(0) keeps
    // the whole name.
    fileName.replace(QLatin1Char('\\'), QLatin1Char('/'));
    fileName = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    m_pRequest->postFile(m_baseAddress + kUploadPath, form, kFileField, bytes, fileName, QVariant(tag), true);
}

// The lambda copies its values because the caller's references may be gone when it runs. With this
// object as context, a result still queued at its destruction is dropped.
void UploadFile::refuse(const QString &tag, int error, const QString &reason)
{
    // From the event loop, as a sent upload's result comes: uploadFile never calls back into
    // its caller.
    QMetaObject::invokeMethod(
        this, [this, tag, error, reason] { emit recResponce(QVariant(tag), qMakePair(error, 0), reason); },
        Qt::QueuedConnection);
}

void UploadFile::onRecevieResponce(QVariant tag, QPair<int, int> result, QString body)
{
    emit recResponce(tag, result, body);
}
