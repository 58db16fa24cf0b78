/*
 * Signs the outcome of a download or a first start and posts it to the service through one
 * HTTPSRequest that the proxy makes and deletes itself. Each report carries the strategy id stored
 * at that moment, so setStrategyId must be called before the report it is meant for.
 */
#include "updateproxy.h"

#include "updaterules.h"

#include <corekit/digests.h>
#include <corekit/httpsrequest.h>
#include <corekit/totalcommon.h>

#include <mirrow/mirrow.h>
#include <wirelink/wirelink.h>

#include <QDateTime>
#include <QDebug>

namespace {

const QString StatusPath = QStringLiteral("/i/version/download-install-status");
constexpr int ReportTimeoutMs = 30000;

} // namespace

UpdateProxy::UpdateProxy()
    : Proxy(QStringLiteral("UpdateProxy"))
    , m_pRequest(new HTTPSRequest)
{
    WireLink::getInstance()->registerMsgResponseCall({}, this);
    connect(m_pRequest, &HTTPSRequest::postRequestFinished, this,
            [] { qDebug() << "downloadInstallNofify......."; });
}

UpdateProxy::~UpdateProxy()
{
    delete m_pRequest;
}

void UpdateProxy::procMessage(kodec::MsgType, Context *)
{
}

void UpdateProxy::postDownloadInstallStatus(int status)
{
    // The user id and the time are read at the moment of posting, so a login since the check shows
    // in the report.
    const QString body = totalcommon::signedQuery(updaterules::statusParameters(
        totalcommon::getSecretKey(totalcommon::AppId), totalcommon::getProductVersion(), status, m_strStrategyId,
        QDateTime::currentMSecsSinceEpoch(), Mirrow::getInstance()->m_pJoinRoomInfo->user_id));
    m_pRequest->requestUrlByPost(WireLink::client_serverIp + StatusPath, body, QString(), ReportTimeoutMs, true);
}
