// The courseware window's loading: the reachability check with the courseware-domain switch, the
// page scripts of both courseware kinds, and the web view's fit to the courseware.
#include <ppt/pptwindow.h>

#include <player/kxwebengineview.h>
#include <whiteboard/imagearea.h>

#include "pptwindowrules.h"

#include <common/webcourseware.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/httpsrequest.h>
#include <corekit/totalcommon.h>
#include <mirrow/mirrow.h>
#include <webhost/bridgeorigins.h>
#include <wirelink/coursewareinfo.h>

#include <cef/cef_types.h>

#include <QDebug>
#include <QNetworkReply>
#include <QSettings>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int DomainSwitchDelayMs = 1000;
constexpr int LastReachableStatus = 400;
// The round of checks a reply belongs to (see PPTWindow::setUrl).
const char *const CheckRoundProperty = "checkRound";
const QString DomainLabelKey = QStringLiteral("/cdn/domain_label");
const QString DefaultDomainLabel = QStringLiteral("classroom");

QString liveId()
{
    const JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    return room ? room->live_id : QString();
}

QString hostOf(const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address.contains(QLatin1String("://")) ? address
                                                                               : QStringLiteral("https://") + address);
    return url.host();
}

// A page of the application folder is named by its path; the engine takes it as a file: address
// with its query kept.
QString loadableAddress(const QString &address)
{
    if (!address.startsWith(QLatin1Char('/')))
        return address;
    // Split off first, since fromLocalFile takes a question mark as part of the file name.
    // /app/default.html?start_num=3 becomes a file: address for /app/default.html with the query
    // start_num=3.
    const int query = address.indexOf(QLatin1Char('?'));
    QUrl file = QUrl::fromLocalFile(query < 0 ? address : address.left(query));
    if (query >= 0)
        file.setQuery(address.mid(query + 1));
    return file.toString(QUrl::FullyEncoded);
}

} // namespace

QString PPTWindow::domainLabel()
{
    const QString label = CoreKit::Instance()->globalSettings()->value(DomainLabelKey).toString();
    return label.isEmpty() ? DefaultDomainLabel : label;
}

void PPTWindow::setUrl(QString url, bool reactive)
{
    // Kept as it was given, because m_strUrl changes on the way: switchDomain swaps its host and
    // _setUrl adds the start page.
    m_strRequestedUrl = url;
    // A new round: answers and host switches still due for the address before are dropped, so that
    // a reload never leaves two rounds checking side by side.
    ++m_nCheckRound;
    m_bCheckFailureShown = false;
    checkAndLoad(url, reactive);
}

// Three ways to a load: the reactive frames page and the local default.html go straight to
// _setUrl, while another address is checked first and loads from slot_checkReply. switchDomain
// comes back in here without a new round number, so its checks belong to the same round.
void PPTWindow::checkAndLoad(const QString &url, bool reactive)
{
    if (reactive) {
        _setUrl(true);
        return;
    }
    m_strUrl = url;
    if (m_strUrl == totalcommon::applicationFolder() + QStringLiteral("/default.html")) {
        _setUrl(false);
        return;
    }
    QNetworkReply *reply = m_pRequest->requestUrlByHead(m_strUrl);
    // The number travels with the reply, because m_nCheckRound may have moved on by the time the
    // answer is in.
    reply->setProperty(CheckRoundProperty, m_nCheckRound);
    connect(reply, &QNetworkReply::finished, this, &PPTWindow::slot_checkReply);
    // Released also when the window is gone before the answer.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    // A host that takes the request and never answers gives no answer, as one that cannot be reached.
    if (CefViewWidget::loadTimeout() > 0)
        QTimer::singleShot(CefViewWidget::loadTimeout(), reply, &QNetworkReply::abort);
}

// Finds its reply through sender(), so it works only when a reply's signal calls it. A reply of
// the current round ends either in _setUrl or in a domain switch one second later.
void PPTWindow::slot_checkReply()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("url"), QStringLiteral("statusCode")},
                                   {QStringLiteral("PPTWindow::slot_checkReply"), m_strUrl, status},
                                   QStringLiteral("FLAG"));
    const int round = reply->property(CheckRoundProperty).toInt();
    reply->deleteLater();
    // After a second setUrl, the reply of round 1 meets an m_nCheckRound of 2 and is dropped here.
    if (round != m_nCheckRound)
        return;
    // The limit is inclusive: 400 loads, 404 does not. A reply with no HTTP status, such as one
    // aborted by the timer before an answer, reads as 0 and goes on to load as well.
    if (status <= LastReachableStatus) {
        _setUrl(false);
        return;
    }
    // Meanwhile the area says so in the program's words, once a round; the switch goes on.
    if (!m_bCheckFailureShown) {
        // setUrl clears this, so further failed checks of the same round do not show the message
        // again.
        m_bCheckFailureShown = true;
        m_pWebView->showLoadFailed(ERR_HTTP_RESPONSE_CODE_FAILURE);
    }
    // With the window as the context: a retry due after the window is gone does not run.
    QTimer::singleShot(DomainSwitchDelayMs, this, [this, round] {
        // Tested again because setUrl may have started a new round during the delay.
        if (round == m_nCheckRound)
            switchDomain();
    });
}

// Puts one of the two courseware domains into the address and checks it. The flag flips each time,
// so the domains take turns until a check passes or setUrl starts a new round.
void PPTWindow::switchDomain()
{
    const QString domain = DataSingleton::Instance()->getPptDomain(m_bAlternateDomain);
    checkAndLoad(pptwindowrules::switchCoursewareHost(m_strUrl, domainLabel(), domain), false);
    m_bAlternateDomain = !m_bAlternateDomain;
}

void PPTWindow::allowCoursewareOrigins() const
{
    // Only the courseware hosts and the frames page may talk to the program through the bridge.
    const DataSingleton *state = DataSingleton::Instance();
    const QStringList addresses{state->getPptDomain(false), state->getPptDomain(true),
                                Mirrow::getInstance()->m_liveConfigInfo.reactive_frames_url};
    // Starts from the hosts already set and adds only those that are new, so that repeated loads
    // neither drop earlier hosts nor make the list longer.
    QStringList hosts = BridgeOrigins::Instance().serviceHosts();
    for (const QString &address : addresses) {
        const QString host = address.isEmpty() ? QString() : hostOf(address);
        if (!host.isEmpty() && !hosts.contains(host))
            hosts << host;
    }
    BridgeOrigins::Instance().setServiceHosts(hosts);
}

void PPTWindow::_setUrl(bool reactive)
{
    // Done before loadUrl, so that the page finds its host allowed when it first uses the bridge.
    allowCoursewareOrigins();
    if (reactive) {
        m_pWebView->loadUrl(Mirrow::getInstance()->m_liveConfigInfo.reactive_frames_url);
        return;
    }
    if (!m_strUrl.isEmpty()) {
        // Page 5 gives ?start_num=5, so m_nCurrentPage has to be right before the load. The query
        // stays in m_strUrl.
        m_strUrl += QStringLiteral("?start_num=%1").arg(m_nCurrentPage);
        qDebug().noquote() << "qqq***********PPTWindow::_setUrl****pptID-" + m_strCurrentPptID + "--nCurrentPage--" +
                                  QString::number(m_nCurrentPage) + "--nCurrentStep--" + QString::number(m_nCurrentStep);
        CoreKit::Instance()->logReport_JSCPP({QStringLiteral("PPTWindow::_setUrl"), m_strUrl});
    }
    m_pWebView->loadUrl(loadableAddress(m_strUrl));
}

// -- page scripts ------------------------------------------------------------------------

void PPTWindow::gotoSlide(int page, int step, int innerIndex, QString domSelector)
{
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("goPptPage"), QStringLiteral("goPptStep"),
                                    QStringLiteral("domSelector")},
                                   {QStringLiteral("PPTWindow::gotoSlide"), page, step, domSelector},
                                   QStringLiteral("JSCPP"));
    // Without a courseware ID neither the surface nor the page moves, but sig_pptPageChanged below
    // still goes out.
    if (m_pImageArea && !m_strCurrentPptID.isEmpty()) {
        // Identifies the page to the surface by live id, courseware, page and inner index: 88, p1,
        // 3 and 0 give /pptImage-88-p1-3-0.
        const QString pageKey = QStringLiteral("/pptImage-%1-%2-%3-%4").arg(liveId(), m_strCurrentPptID).arg(page).arg(innerIndex);
        m_pImageArea->setPageInfo(pageKey, m_strCurrentPptID, page, innerIndex, false, false);
        gotoSetpAndMediaPause(page, step, domSelector);
    }
    emit sig_pptPageChanged(page);
}

void PPTWindow::gotoSetpAndMediaPause(int page, int step, const QString &domSelector)
{
    if (!m_pWebView)
        return;
    // gotoStepScript takes the step before the page, the reverse of this function's own order.
    const QString script = pptwindowrules::gotoStepScript(step, page, domSelector);
    CoreKit::Instance()->logReport_JSCPP({QStringLiteral("PPTWindow::gotoSetpAndMediaPause"), script});
    m_pWebView->ExecuteJavaScript(script);
    m_pWebView->ExecuteJavaScript(QStringLiteral("__tavoraJs.mediaPause()"));
}

// Common path of the reactive_ functions: runs the script and then records it under the given
// function name. Without a web view nothing is run or recorded.
void PPTWindow::runScript(const QString &function, const QString &script)
{
    if (!m_pWebView)
        return;
    m_pWebView->ExecuteJavaScript(script);
    CoreKit::Instance()->logReport_JSCPP({function, script});
}

// Unlike gotoSlide this only tells the page to turn: the drawing surface's page info is not
// touched and sig_pptPageChanged is not sent.
void PPTWindow::reactive_gotoSlide(int page)
{
    runScript(QStringLiteral("PPTWindow::reactive_gotoSlide"), QStringLiteral("webCourseware.gotoSlide(%1)").arg(page));
}

void PPTWindow::reactive_nextPage()
{
    runScript(QStringLiteral("PPTWindow::reactive_nextPage"), QStringLiteral("webCourseware.nextSlide()"));
}

void PPTWindow::reactive_prevPage()
{
    runScript(QStringLiteral("PPTWindow::reactive_prevPage"), QStringLiteral("webCourseware.prevSlide()"));
}

void PPTWindow::reactive_innerGotoIndex(int index)
{
    runScript(QStringLiteral("PPTWindow::reactive_innerGotoIndex"),
              QStringLiteral("webCourseware.innerGotoIndex(%1)").arg(index));
}

void PPTWindow::reactive_pageListRes()
{
    // Needs setCoursewareInfo first. The script is built from the page, step and inner index held
    // at this moment, so they must be up to date before the call.
    if (!m_pCoursewareInfo)
        return;
    qDebug().noquote() << "AAAAAA---" << "PPTWindow::reactive_pageListRes--page:" << m_nCurrentPage << "--step:"
                       << m_nCurrentStep << "--innerindex:" << m_nInnerIndex;
    const QString script =
        corekit::getPageListResJson(*m_pCoursewareInfo, m_nCurrentPage, m_nCurrentStep, m_nInnerIndex, false);
    runScript(QStringLiteral("PPTWindow::reactive_pageListRes"), script);
}

// -- the web view's fit ------------------------------------------------------------------

void PPTWindow::updatePptPosition(QString pptID)
{
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("pptID")},
                                   {QStringLiteral("PPTWindow::updatePptPosition"), pptID}, QStringLiteral("FLAG"));
    // Sizes come from m_pptNameToSize; for a courseware not in it the web view keeps the size it
    // has.
    if (!m_pWebView || !m_pptNameToSize.contains(pptID))
        return;
    const QSize courseware = m_pptNameToSize.value(pptID);
    if (courseware.width() * courseware.height() == 0)
        return;
    const DataSingleton *state = DataSingleton::Instance();
    const QSize area = state->getPptSize();
    const GlobalEnum::LiveStatus live = state->getLiveStatus();
    // A teacher gets the fitted size at any live status. Others get it unless the status is
    // LiveNotBegun or LiveFinished; then the web view fills the area.
    if (state->isTeacher() || (live != GlobalEnum::LiveNotBegun && live != GlobalEnum::LiveFinished))
        m_pWebView->setFixedSize(pptwindowrules::fitToHeight(area, courseware));
    else
        m_pWebView->setFixedSize(area);
}

void PPTWindow::updatePptPositionByXY(QString pptID, int width, int height)
{
    if (!m_pWebView)
        return;
    // The map only decides whether to resize: the proportions come from width and height, not from
    // the stored size, and the map is not updated with them.
    const bool contained = m_pptNameToSize.contains(pptID);
    if (contained) {
        if (width * height == 0) {
            CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("pptID"), QStringLiteral("width"),
                                            QStringLiteral("height")},
                                           {QStringLiteral("PPTWindow::updatePptPositionByXY"), pptID, width, height},
                                           QStringLiteral("FLAG"));
            return;
        }
        m_pWebView->setFixedSize(pptwindowrules::fitInside(DataSingleton::Instance()->getPptSize(), width, height));
    }
    // Written for an unknown courseware too, where nothing was resized; isContain tells the two
    // cases apart.
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("pptID"), QStringLiteral("width"),
                                    QStringLiteral("height"), QStringLiteral("m_pptNameToSize_size"),
                                    QStringLiteral("isContain")},
                                   {QStringLiteral("PPTWindow::updatePptPositionByXY"), pptID, width, height,
                                    m_pptNameToSize.size(), contained},
                                   QStringLiteral("FLAG"));
}
