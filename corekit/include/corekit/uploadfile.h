// The signed multipart upload of one log archive, dump or crash report to the device-log interface.
#pragma once

#include <corekit/corekit_global.h>

#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

class HTTPSRequest;

// Posts "<base address>/i/device/log/upload" with the fields app_id, client_type,
// computer_unique_sign, log_file_md5, timestamp, user_id, version, their "sign", and the file as
// "log_file". Every uploadFile ends with one recResponce carrying its tag. An empty path, a
// missing, unreadable or empty file or an empty base address sends nothing; its recResponce
// follows from the event loop with a network error in the pair (203 no content, 201 access
// denied, 301 no service address), HTTP status 0 and the reason as the body.
class COREKIT_EXPORT UploadFile : public QObject
{
    Q_OBJECT

public:
    // The client type is sent as the service's kind (2 for the types 2 and 3, else 1).
    UploadFile(const QString &baseAddress, int clientType, const QString &userId);
    ~UploadFile() override;

    void uploadFile(QString filePath, QString tag);

signals:
    void recResponce(QVariant tag, QPair<int, int> result, QString body);

protected slots:
    void onRecevieResponce(QVariant tag, QPair<int, int> result, QString body);

private:
    void refuse(const QString &tag, int error, const QString &reason);

    HTTPSRequest *m_pRequest;
    QString m_baseAddress;
    int m_clientType;
    QString m_userId;
};
