// The proxy of the update: the signed report of how a download went, or of a first start, to the
// service. The answer is only logged.
#pragma once

#include <pulsekit/proxy.h>

#include <wirelink/imessageprocesser.h>

#include <QObject>
#include <QString>

class HTTPSRequest;

// Registered as "UpdateProxy" before its mediator. GUI thread only.
class UpdateProxy : public QObject, public Proxy, public IMessageProcesser
{
    Q_OBJECT

public:
    // The status values of a report.
    enum Status {
        DownloadSucceeded = 1, // verified, written (and unpacked)
        DownloadFailed = 2,    // a network error at its end, or a wrong MD5
        FirstStart = 3,        // an automatic check answered while the program runs for the first time
    };

    UpdateProxy();
    ~UpdateProxy() override;

    // Receives no protocol message.
    void procMessage(kodec::MsgType type, Context *record) override;

    // The "strategy_id" of the last check's answer, sent back with every report.
    void setStrategyId(const QString &strategyId) { m_strStrategyId = strategyId; }
    // Posts the signed report to the service (30 s time-out); never repeated.
    void postDownloadInstallStatus(int status);

private:
    HTTPSRequest *m_pRequest;
    QString m_strStrategyId;
};
