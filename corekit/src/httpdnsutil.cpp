// HTTP-DNS lookup over the shared HTTP client: parallel queries, first good answer, one error after the last failure.
#include <corekit/httpdnsutil.h>

#include <corekit/corekit.h>
#include <corekit/httpsrequest.h>
#include <corekit/reportconstants.h>
#include <corekit/totalcommon.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QUrlQuery>
#include <QVariantList>

namespace {

// Looks up a domain at several HTTP-DNS servers named in the settings. The queries carry the
// client's own address, so while that is unknown getHttpDns() stores the domain, asks for the
// address and is run again by the answer. It then sends one query per address and port, and
// onDealRequestResponse() sorts the answers by tag. The first answer with addresses ends the
// lookup with getHostIps; error is emitted when the failures add up to the number of servers.
const QString kTagGetIp = QStringLiteral("api_getip");
const QString kTagHttpDns = QStringLiteral("httpdns");
const QString kLoopback = QStringLiteral("127.0.0.1");
constexpr int kQueryTimeoutMs = 5000;
constexpr int kGetIpTimeoutMs = 30000;

QString setting(const QString &key)
{
    return CoreKit::Instance()->globalSettings()->value(key, QString()).toString();
}

void reportAnswer(const QString &function, const QPair<int, int> &codes, const QString &body)
{
    CoreKit::Instance()->logReport({ReportKey::Function, ReportKey::ExecutableName, QStringLiteral("error_code"),
                                    QStringLiteral("status_code"), QStringLiteral("resMsg")},
                                   {function, totalcommon::executableName(), codes.first, codes.second, body},
                                   ReportCategory::Http);
}

} // namespace

HttpDnsUtil::HttpDnsUtil(QObject *parent)
    : QObject(parent)
    , m_httpRequest(std::make_unique<HTTPSRequest>())
{
    qRegisterMetaType<QPair<int, int>>("QPair<int,int>");
    connect(m_httpRequest.get(), &HTTPSRequest::postRequestFinished, this, &HttpDnsUtil::onDealRequestResponse);
}

HttpDnsUtil::~HttpDnsUtil() = default;

void HttpDnsUtil::getHttpDns(QString domain)
{
    if (m_localIp.isEmpty()) {
        // There is room for one domain: another call before the address is known replaces it.
        m_pendingDomain = domain;
        m_lookupPending = true;
        requestLocalIp();
        return;
    }

    CoreKit::Instance()->logReport({ReportKey::Function, ReportKey::ExecutableName, QStringLiteral("domain")},
                                   {QStringLiteral("HttpDnsUtil::getHttpDns"), totalcommon::executableName(), domain},
                                   ReportCategory::Http);
    m_failedCount = 0;
    // Addresses and ports pair up by position, so empty parts must stay. With "a//c" and
    // "80/81/82", c keeps port 82; without the empty part it would get 81.
    const QStringList ips = setting(QStringLiteral("/http-dns/ips")).split(QLatin1Char('/'), Qt::KeepEmptyParts);
    const QStringList ports = setting(QStringLiteral("/http-dns/port")).split(QLatin1Char('/'), Qt::KeepEmptyParts);
    // Failures are measured against this count, so it has to include the addresses without a port.
    // The split gives at least one part even for an empty setting, so the count is not 0.
    m_serverCount = ips.size();
    int unpaired = 0;
    for (int i = 0; i < ips.size(); ++i) {
        if (i < ports.size())
            requestHttpDnsIp(ips.at(i), ports.at(i), domain);
        else
            ++unpaired; // an address without a port is not guessed at: it counts as failed
    }
    if (unpaired > 0) {
        CoreKit::Instance()->logMsg(QStringLiteral("HttpDnsUtil::getHttpDns: %1 HTTP-DNS address(es) without a port")
                                        .arg(unpaired),
                                    QStringLiteral("HttpDnsUtil"));
        // Three addresses with two ports leave one unpaired: it is counted here, and two failed
        // queries then bring the count to 3 and emit the error.
        for (int i = 0; i < unpaired; ++i)
            dealInvalidResponse();
    }
}

void HttpDnsUtil::requestHttpDnsIp(QString ip, QString port, QString domain)
{
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("q"), domain);
    form.addQueryItem(QStringLiteral("uid"), m_localIp);
    form.addQueryItem(QStringLiteral("output"), QStringLiteral("json"));
    m_httpRequest->requestUrlByPost(QStringLiteral("http://%1:%2/dns").arg(ip, port), form, kTagHttpDns,
                                    kQueryTimeoutMs, true);
}

void HttpDnsUtil::requestLocalIp()
{
    m_httpRequest->requestUrlByGet1(setting(QStringLiteral("/http/domain")) + setting(QStringLiteral("/http/get-ip")),
                                    kTagGetIp, kGetIpTimeoutMs, true);
}

void HttpDnsUtil::onDealRequestResponse(QVariant tag, QPair<int, int> codes, QString body)
{
    const QString kind = tag.toString();
    if (kind == kTagHttpDns)
        onHttpdnsResponse(codes, body);
    else if (kind == kTagGetIp)
        onGetIpResponse(codes, body);
}

void HttpDnsUtil::onHttpdnsResponse(QPair<int, int> &codes, QString &body)
{
    // The first code is the network error, or the client's time-out value. The HTTP status needs
    // no test of its own, since Qt reports statuses of 400 and above as network errors.
    if (codes.first != 0) {
        dealInvalidResponse();
        return;
    }
    reportAnswer(QStringLiteral("HttpDnsUtil::onHttpdnsResponse"), codes, body);

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        dealInvalidResponse();
        return;
    }
    const QJsonObject answer = doc.object();
    const QString ip = answer.value(QStringLiteral("ip")).toVariant().toString();
    // Emitted before the address list is looked at, so it can also come from an answer that then
    // counts as failed.
    if (!ip.isEmpty())
        emit getLocalIp(ip);

    const QStringList addresses = answer.value(QStringLiteral("addressList")).toVariant().toStringList();
    // A missing field and an empty array both end here as an empty list.
    if (addresses.isEmpty()) {
        dealInvalidResponse();
        return;
    }
    // The other servers' answers are no longer wanted; aborted requests report nothing.
    m_httpRequest->abortRequest(kTagHttpDns);
    // Emitted after the abort: a slot that starts a new lookup sends queries under the same tag,
    // and a later abort would remove those too.
    emit getHostIps(addresses);
}

void HttpDnsUtil::onGetIpResponse(QPair<int, int> &codes, QString &body)
{
    if (codes.first == 0) {
        reportAnswer(QStringLiteral("HttpDnsUtil::onGetIpResponse"), codes, body);
        const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8());
        if (doc.isObject()) {
            const QJsonObject answer = doc.object();
            // A missing "code" converts to 0 and so passes as success.
            if (answer.value(QStringLiteral("code")).toVariant().toInt() == 0) {
                m_localIp = answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("ip"))
                                .toVariant().toString();
            }
        }
    }
    // The fallback keeps the chain finite: with an empty address getHttpDns() would ask for it
    // again after each failure.
    if (m_localIp.isEmpty())
        m_localIp = kLoopback;
    if (m_lookupPending) {
        // Cleared first, so that a later get-IP answer does not run the same lookup again.
        m_lookupPending = false;
        getHttpDns(m_pendingDomain);
    }
}

void HttpDnsUtil::dealInvalidResponse()
{
    ++m_failedCount;
    // With three servers the third failure emits the error. An accepted answer aborts the open
    // queries, so they add no more failures.
    if (m_failedCount == m_serverCount)
        emit error();
}
