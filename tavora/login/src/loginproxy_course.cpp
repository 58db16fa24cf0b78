// The login proxy's course copy into a temporary room, and its data-sync overlay.
#include "loginproxy.h"

#include "loginrules.h"

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/digests.h>

#include <wirelink/wirelink.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QLabel>
#include <QTimer>

namespace {

// The tags tell the two steps apart when their replies arrive in the same slot, and they also
// choose the error text.
const QString AyncCourseTag = QStringLiteral("pevraAyncCourseSign");
const QString CopyCourseTag = QStringLiteral("pevraCopyCourseSign");
constexpr int CourseTimeoutMs = 5000;
constexpr int FailureShownMs = 3000;

} // namespace

// First step of the chain: synchronise, wait as long as the service asks, copy, then emit the join
// data. Without a live id nothing happens and the data of an earlier call stays.
void LoginProxy::pevraAyncCourse(const PevraData &data)
{
    if (data.liveId.isEmpty())
        return;
    // Kept because pevraCopyCourse runs later from a timer and takes its fields from here.
    m_pevraData = data;
    const QString domain = WireLink::client_serverIp;
    if (domain.isEmpty())
        return;
    const QString appId = totalcommon::getSecretKey(totalcommon::AppId);
    const QString timestamp = QString::number(QDateTime::currentMSecsSinceEpoch());
    const loginrules::Fields signedPart{{QStringLiteral("app_id"), appId},
                                        {QStringLiteral("live_id"), data.liveId},
                                        {QStringLiteral("timestamp"), timestamp}};
    const QString sign = totalcommon::signParameters(loginrules::fieldMap(signedPart));
    // The body carries the signature between live_id and timestamp, although it was computed over
    // the other three fields only.
    const QString body = loginrules::formText({signedPart.at(0), signedPart.at(1), {QStringLiteral("sign"), sign},
                                               signedPart.at(2)});
    m_courseChannel.requestUrlByPost(domain + QStringLiteral("/i/temporary-room/aync-course"), body, AyncCourseTag,
                                     CourseTimeoutMs);
    // The overlay stays up over both steps, until the copy succeeds or a failure message has been
    // shown.
    showDataSyncTip(true);
}

// Second step, started by the timer after the synchronisation. It checks the address again and
// takes a fresh timestamp, since the wait may have been long.
void LoginProxy::pevraCopyCourse()
{
    const QString domain = WireLink::client_serverIp;
    if (m_pevraData.liveId.isEmpty() || domain.isEmpty())
        return;
    const loginrules::Fields signedPart{{QStringLiteral("app_id"), totalcommon::getSecretKey(totalcommon::AppId)},
                                        {QStringLiteral("avatar_url"), m_pevraData.avatarUrl},
                                        {QStringLiteral("live_id"), m_pevraData.liveId},
                                        {QStringLiteral("nickname"), m_pevraData.nickName},
                                        {QStringLiteral("timestamp"), QString::number(QDateTime::currentMSecsSinceEpoch())},
                                        {QStringLiteral("user_id"), m_pevraData.userId}};
    loginrules::Fields fields = signedPart;
    // Index 4 puts the signature between nickname and timestamp, which keeps the field names in
    // alphabetical order.
    fields.insert(4, {QStringLiteral("sign"), totalcommon::signParameters(loginrules::fieldMap(signedPart))});
    m_courseChannel.requestUrlByPost(domain + QStringLiteral("/i/temporary-room/copy-course"),
                                     loginrules::formText(fields), CopyCourseTag, CourseTimeoutMs);
}

void LoginProxy::onDealPevaRequestResponse(QVariant tag, QPair<int, int> codes, QString response)
{
    const QString name = tag.toString();
    QJsonObject reply;
    // Success needs three things in turn: the request got through, the body is a JSON object, and
    // its code is 0. A missing code reads as 0 and passes.
    bool success = codes.first == 0;
    if (success) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(response.toUtf8(), &error);
        success = error.error == QJsonParseError::NoError && document.isObject();
        // For a body that is no object this gives an empty one, so nothing below reads stale data.
        reply = document.object();
    }
    if (success)
        success = reply.value(QStringLiteral("code")).toInt() == 0;
    if (success && name == AyncCourseTag) {
        // The service gives seconds: 3 becomes 3000 ms. A missing or negative time becomes 0, and
        // the copy then starts from the event loop without a delay.
        const int waitSecs = qMax(0, reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("wait_time")).toInt());
        // Tied to the proxy, so the timer does not fire into one that has been destroyed.
        QTimer::singleShot(waitSecs * 1000, this, &LoginProxy::pevraCopyCourse);
    } else if (success && name == CopyCourseTag) {
        const QJsonObject joinData = loginrules::joinDataOfCopy(reply.value(QStringLiteral("data")).toObject());
        // The overlay goes first, so that whatever the join opens is not covered by it.
        showDataSyncTip(false);
        emit sig_pevraJoinRoom(joinData);
    }
    if (!success)
        onCourseFailure(name, codes.first, codes.second, response);
}

// Serves failures of both steps. The message is logged in any case and is shown only if the
// overlay still exists.
void LoginProxy::onCourseFailure(const QString &tag, int qtCode, int httpCode, const QString &response)
{
    const QString message = loginrules::courseErrorText(tag, qtCode, httpCode, response);
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("pevra error")},
                                   {QStringLiteral("LoginProxy::onDealPevaRequestResponse"), message},
                                   QStringLiteral("FLAG"));
    if (m_pDataSyncTip) {
        m_pDataSyncTip->setText(message);
        // Paints the message at once instead of waiting for the event loop.
        m_pDataSyncTip->repaint();
    }
    QTimer::singleShot(FailureShownMs, this, [this] { showDataSyncTip(false); });
}

// Keeps one overlay at most: an existing one is removed even when a new one is wanted, and hiding
// twice does no harm.
void LoginProxy::showDataSyncTip(bool show)
{
    if (QLabel *old = m_pDataSyncTip.data()) {
        old->hide();
        old->disconnect();
        // The label is deleted later by the event loop, so the pointer is cleared by hand to stop
        // further use of it.
        old->deleteLater();
        m_pDataSyncTip.clear();
    }
    if (!show)
        return;
    QWidget *window = DataSingleton::Instance()->m_pTopWidget;
    auto *tip = new QLabel(window);
    // Covers the whole window at its present size, which makes the centred position below (0, 0).
    // A later resize is not followed.
    if (window)
        tip->setFixedSize(window->size());
    tip->move(window ? (window->width() - tip->width()) / 2 : 0, window ? (window->height() - tip->height()) / 2 : 0);
    tip->setAlignment(Qt::AlignCenter);
    tip->setWordWrap(true);
    // The same label also shows error texts, and markup in them should appear as plain characters.
    tip->setTextFormat(Qt::PlainText);
    tip->setStyleSheet(QStringLiteral(
        "background-color:rgba(102, 102, 102, 60%);color:#FFFFFF;border-radius:0px;font-size:20px;"));
    tip->setText(tr("please wait a moment,and data sync..."));
    tip->setWindowModality(Qt::WindowModal);
    tip->hide();
    tip->show();
    m_pDataSyncTip = tip;
}
