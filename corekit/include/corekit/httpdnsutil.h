// HTTP-DNS lookup: the service's own DNS servers over plain HTTP, all asked at once, the first good answer wins.
#pragma once

#include <corekit/corekit_global.h>

#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class HTTPSRequest;

// The servers come from the ini keys "/http-dns/ips" and "/http-dns/port" (entries joined
// by "/", the i-th port for the i-th address); the client's public address, sent as "uid",
// is fetched once from "/http/domain" + "/http/get-ip". The queries go over plain HTTP
// because that is what the HTTP-DNS servers speak; their answers are not authenticated.
// Per lookup: one getHostIps or one error; getLocalIp may come first from the same answer.
class COREKIT_EXPORT HttpDnsUtil : public QObject
{
    Q_OBJECT

public:
    explicit HttpDnsUtil(QObject *parent = nullptr);
    ~HttpDnsUtil() override;

    void getHttpDns(QString domain);
    void requestLocalIp();

signals:
    void getHostIps(QStringList ips);
    void getLocalIp(QString ip);
    void error();

private slots:
    void onDealRequestResponse(QVariant tag, QPair<int, int> codes, QString body);
    void onHttpdnsResponse(QPair<int, int> &codes, QString &body);
    void onGetIpResponse(QPair<int, int> &codes, QString &body);

private:
    void requestHttpDnsIp(QString ip, QString port, QString domain);
    void dealInvalidResponse();

    QString m_localIp;
    qint32 m_failedCount = 0;
    qint32 m_serverCount = 0;
    QString m_pendingDomain;
    bool m_lookupPending = false;
    std::unique_ptr<HTTPSRequest> m_httpRequest;
};
