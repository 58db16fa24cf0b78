// The recording notices: the service is told, signed, when a local recording begins and ends.
#pragma once

#include <pulsekit/proxy.h>

#include <QObject>
#include <QString>

#include <memory>

class HTTPSRequest;

// Only its ScreenRecordManager calls it; it is never registered with a facade. Each notice is a
// signed form posted once to the service ("/http/domain" of the ini file, kept as the protocol
// library's service address), with a time-out of 30 s; its reply is only logged.
class ScreenRecordProxy : public QObject, public Proxy
{
    Q_OBJECT

public:
    ScreenRecordProxy();
    ~ScreenRecordProxy() override;

    static inline const QString NAME = QStringLiteral("ScreenRecordProxy");
    static inline const QString BeginRecordPath = QStringLiteral("/proxy/api/i/screen-record/file-record/begin-record");
    static inline const QString EndRecordPath = QStringLiteral("/proxy/api/i/screen-record/file-record/end-record");

    // "app_id", "file_name", "live_id", "timestamp", then "sign".
    void notifyBeginRecord(const QString &liveId, const QString &fileName);
    // "app_id", "file_name", "file_size" (mebibytes), "live_id", "timestamp", then "sign".
    void notifyEndRecord(const QString &liveId, const QString &fileName, qint64 fileSizeBytes);

private:
    std::unique_ptr<HTTPSRequest> m_pRequest;
};
