// The courseware mediator's exercise report page: its address, loaded over https only, and the
// requests its page has the client pass to the server.
#include "pptmediator.h"

#include "interactiverules.h"
#include "pptproxy.h"

#include <corekit/corekit.h>
#include <corekit/fromjsontool.h>
#include <corekit/kxconfirmdialog.h>
#include <corekit/nativeandjsondlg.h>
#include <corekit/secretredactor.h>

#include <webhost/bridgeorigins.h>

#include <mirrow/mirrow.h>

#include <QSettings>
#include <QUrl>

namespace {

const QString ReportDomainKey = QStringLiteral("/js_pc_api_server/domain");
const QString SocketProxyRequest = QStringLiteral("socket_proxy_request");

// The address carries the room's token: it is logged masked. Without an error the record tells what
// was loaded.
void flagRecord(const QString &function, const QString &error, const QString &address)
{
    QStringList keys{QStringLiteral("function")};
    QList<QVariant> values{function};
    if (!error.isEmpty()) {
        keys << QStringLiteral("error");
        values << error;
    }
    keys << QStringLiteral("url");
    values << SecretRedactor::redact(address);
    CoreKit::Instance()->logReport(keys, values, QStringLiteral("FLAG"));
}

// The report host's pages may use the bridge, as the service's other pages do.
void allowReportOrigin(const QString &domain)
{
    const QString host = QUrl(domain).host().toLower();
    QStringList hosts = BridgeOrigins::Instance().serviceHosts();
    if (!host.isEmpty() && !hosts.contains(host)) {
        hosts << host;
        BridgeOrigins::Instance().setServiceHosts(hosts);
    }
}

} // namespace

void PPTMediator::showAssistantReport()
{
    static const QString function = QStringLiteral("PPTMediator::showAssistantReport");
    if (!m_pReportDlg || m_strCurrentPptID.isEmpty())
        return;
    const auto courseware = m_coursewareInfos.constFind(m_strCurrentPptID);
    if (courseware == m_coursewareInfos.constEnd())
        return;
    const coursewarePageInfo *entry = interactiverules::pageEntry(*courseware, m_nCurrentPage);
    const int questions = entry ? entry->question_count : 0;

    const QString domain = CoreKit::Instance()->globalSettings()->value(ReportDomainKey).toString();
    const QString address =
        interactiverules::reportPageAddress(domain, quint64(m_pReportDlg->winId()),
                                            Mirrow::getInstance()->m_pJoinRoomInfo->token, m_strExerciseID, questions);
    if (!interactiverules::isSecureAddress(address)) {
        // The token must not travel in the clear, nor to no host at all.
        flagRecord(function, QStringLiteral("no https report host in \"/js_pc_api_server/domain\", not loaded"),
                   address);
        return;
    }
    allowReportOrigin(domain);
    m_strReportHost = domain;
    flagRecord(function, QString(), address);
    m_pReportDlg->loadUrl(address);
}

void PPTMediator::onReceiveJsJson(QString strJson)
{
    const FromJsonTool message(strJson);
    if (message.isError()) {
        auto *tip = new KXConfirmDialog(m_pReportDlg, tr("tips"), tr("js error!"), KXConfirmDialog::OkButton, true,
                                        KXConfirmDialog::tr("confirm"), KXConfirmDialog::tr("cancel"), true, nullptr);
        tip->show(true);
        return;
    }
    if (message.getMsgType() != SocketProxyRequest)
        return;
    // Only the report host's page speaks for the report: another page the dialog came to is refused.
    const QString page = m_pReportDlg ? m_pReportDlg->pageUrl() : QString();
    if (!interactiverules::isOfReportHost(page, m_strReportHost)) {
        flagRecord(QStringLiteral("PPTMediator::onReceiveJsJson"),
                   QStringLiteral("socket_proxy_request from a page not of the report host, refused"), page);
        return;
    }
    if (m_pPptProxy)
        m_pPptProxy->sendSocketProxyRequest(message.getDataValue(QStringLiteral("protobuf")).toString());
}
