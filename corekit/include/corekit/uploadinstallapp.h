// The upload of an installation package: same construction and signal as UploadFile, no upload.
#pragma once

#include <corekit/corekit_global.h>

#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

class HTTPSRequest;

class COREKIT_EXPORT UploadInstallApp : public QObject
{
    Q_OBJECT

public:
    UploadInstallApp(const QString &baseAddress, int clientType, const QString &userId);
    ~UploadInstallApp() override;

    // Does nothing.
    void upload(QString path);

signals:
    void recResponce(QVariant tag, QPair<int, int> result, QString body);

protected slots:
    void onRecevieResponce(QVariant tag, QPair<int, int> result, QString body);

private:
    HTTPSRequest *m_pRequest;
    QString m_baseAddress;
    int m_clientType;
    QString m_userId;
};
