// The signed begin and end notices of a local recording.
#include <pusher/screenrecordproxy.h>

#include <pusher/pusherrules.h>

#include <corekit/commonconstants.h>
#include <corekit/corekit.h>
#include <corekit/digests.h>
#include <corekit/httpsrequest.h>
#include <wirelink/wirelink.h>

#include <QDateTime>
#include <QMap>
#include <QSettings>

namespace {

constexpr int kNoticeTimeoutMs = 30000;

// The signed form of the fields with the app id and the time: sorted by key, then the sign over
// the values as they are. The values are percent-encoded, so that a live id holding '&' or '='
// stays one value; plain names and numbers pass unchanged.
QString signedNotice(QMap<QString, QString> fields)
{
    fields.insert(HttpConst::AppId, totalcommon::getSecretKey(totalcommon::AppId));
    fields.insert(HttpConst::Timestamp, QString::number(QDateTime::currentMSecsSinceEpoch()));
    return totalcommon::signedQuery(fields);
}

} // namespace

ScreenRecordProxy::ScreenRecordProxy()
    : Proxy(NAME)
    , m_pRequest(std::make_unique<HTTPSRequest>())
{
    WireLink::client_serverIp =
        CoreKit::Instance()->globalSettings()->value(QStringLiteral("/http/domain"), QString()).toString();
}

ScreenRecordProxy::~ScreenRecordProxy() = default;

void ScreenRecordProxy::notifyBeginRecord(const QString &liveId, const QString &fileName)
{
    const QString body = signedNotice({{QStringLiteral("file_name"), fileName}, {QStringLiteral("live_id"), liveId}});
    m_pRequest->requestUrlByPost(WireLink::client_serverIp + BeginRecordPath, body, QString(), kNoticeTimeoutMs, true);
}

void ScreenRecordProxy::notifyEndRecord(const QString &liveId, const QString &fileName, qint64 fileSizeBytes)
{
    const QString body = signedNotice({{QStringLiteral("file_name"), fileName},
                                       {QStringLiteral("file_size"), pusherrules::fileSizeText(fileSizeBytes)},
                                       {QStringLiteral("live_id"), liveId}});
    m_pRequest->requestUrlByPost(WireLink::client_serverIp + EndRecordPath, body, QString(), kNoticeTimeoutMs, true);
}
