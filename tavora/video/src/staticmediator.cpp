// The mediator of the class statistics.
#include "staticmediator.h"

#include <video/videonotifications.h>

#include <app/appnotifications.h>
#include <app/notify.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/digests.h>
#include <corekit/globalenum.h>
#include <corekit/httpsrequest.h>
#include <mirrow/mirrow.h>
#include <pusherlink/pusherhelper.h>
#include <wirelink/joinroominfo.h>

#include <QDateTime>
#include <QJsonArray>
#include <QSettings>
#include <QUrl>

namespace {

// Samples of one kind that make up a post; network and audio samples are counted apart.
constexpr int kBatchSize = 5;
constexpr int kTimeoutMs = 5000;
const char *const kNetworkLogPath = "/i/live-monitor/api/v1/public-class/teacher-netlog";

// A key absent from the settings gives an empty string, so an address built from it merely lacks
// that part.
QString iniText(const char *key)
{
    return CoreKit::Instance()->globalSettings()->value(QString::fromLatin1(key)).toString();
}

// This overload and the next let takeSample turn either kind of sample into JSON with the same
// call; a further kind needs its own.
QJsonObject entryOf(const AgoraNetworkQuality &sample)
{
    return staticrules::networkEntry(sample);
}

QJsonObject entryOf(const AgoraAudioQuality &sample)
{
    return staticrules::audioEntry(sample);
}

// Both requests send their form as this encoded query text in the POST body.
QString formBody(const staticrules::Form &form)
{
    return staticrules::queryOf(form).toString(QUrl::FullyEncoded);
}

} // namespace

// Static, so it outlives a mediator and is shared by all instances; each accepted message works on
// the values left by the one before.
staticrules::PusherStatus StaticMediator::s_pusherStatus;

// Subscribes to the four notifications that handleNotification tells apart; a new branch there
// also needs its name in this list.
StaticMediator::StaticMediator()
    : QObject(nullptr)
    , Mediator(QStringLiteral("StaticMediator"))
    , m_pHttpRequest(new HTTPSRequest)
{
    for (const char *name : {notify::AgoraNetworkQuality::name, notify::AgoraAudioQuality::name,
                             notify::AgoraLocalVideoStats::name, notify::AppStarted::name})
        appendNotification(QString::fromLatin1(name), 0);
    // Direct, so the handler runs in whichever thread emits the signal.
    connect(m_pHttpRequest, &HTTPSRequest::postRequestFinished, this, &StaticMediator::onSendingRequestResponse,
            Qt::DirectConnection);
}

StaticMediator::~StaticMediator()
{
    // Samples still waiting are not posted.
    qDeleteAll(m_networkSamples);
    qDeleteAll(m_audioSamples);
    // The request object is made without a parent, so it has to be deleted by hand.
    delete m_pHttpRequest;
}

// The quality and statistics bodies become this object's to delete: two kinds wait in their lists
// and the third is dropped at once. A null notification is ignored.
void StaticMediator::handleNotification(INotification *notification)
{
    if (!notification)
        return;
    CoreKit::Instance()->logReport_NOTICE({QStringLiteral("StaticMediator::handleNotification"), notification->getName()});
    if (notify::is<notify::AppStarted>(notification)) {
        // Once: a second "app_started" (a new login) must not post every status twice.
        connect(PusherHelper::getInstance(), &PusherHelper::tavoraReceivePusherCmd, this, &StaticMediator::onPusherCmd,
                Qt::UniqueConnection);
    } else if (auto *network = notify::bodyOf<notify::AgoraNetworkQuality>(notification)) {
        takeSample(m_networkSamples, network);
    } else if (auto *audio = notify::bodyOf<notify::AgoraAudioQuality>(notification)) {
        takeSample(m_audioSamples, audio);
    } else if (auto *video = notify::bodyOf<notify::AgoraLocalVideoStats>(notification)) {
        // The video statistics are not posted, but their body still has to be freed here.
        delete video;
    }
}

// Takes ownership of the sample. The first four only wait; the fifth turns the whole list into one
// array, oldest first, and posts it, so the list is empty again and the next sample starts a new
// batch.
template <class Sample>
void StaticMediator::takeSample(QList<Sample *> &waiting, Sample *sample)
{
    waiting.append(sample);
    if (waiting.size() < kBatchSize)
        return;
    QJsonArray entries;
    while (!waiting.isEmpty()) {
        Sample *oldest = waiting.takeFirst();
        entries.append(entryOf(*oldest));
        // Freed only after entryOf has copied its values into the array.
        delete oldest;
    }
    postBatch(entries);
}

// Filled anew for each post, so the ids are those of the room record at that moment. The record
// must be set before any batch fills up or a status is sent.
staticrules::Sender StaticMediator::sender()
{
    const JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    staticrules::Sender who;
    who.appId = totalcommon::getSecretKey(totalcommon::AppId);
    who.liveId = room->live_id;
    who.userId = room->user_id;
    who.userType = room->user_type;
    who.ip = DataSingleton::Instance()->getLocalIp();
    return who;
}

// The address is the configured domain followed directly by the configured path, with no slash put
// between them.
void StaticMediator::postBatch(const QJsonArray &entries)
{
    const staticrules::Form form =
        staticrules::statisticsForm(sender(), QDateTime::currentMSecsSinceEpoch(), staticrules::batchText(entries),
                                    totalcommon::getSecretKey(totalcommon::SignKey));
    const QString url = iniText("/http/domain") + iniText("/http/ag_log_st");
    m_pHttpRequest->requestUrlByPost(url, formBody(form), QStringLiteral("1v6stat"), kTimeoutMs, true);
}

// Replies are dropped whatever their status, so a failed post is not repeated and its samples are
// gone.
void StaticMediator::onSendingRequestResponse(QVariant tag, QPair<int, int> status, QString response)
{
    Q_UNUSED(tag)
    Q_UNUSED(status)
    Q_UNUSED(response)
}

// Messages that applyPusherMessage turns down end here. Accepted ones update the shared status in
// every class type, but only the open class posts it.
void StaticMediator::onPusherCmd(QString message)
{
    if (!staticrules::applyPusherMessage(message, s_pusherStatus))
        return;
    if (DataSingleton::Instance()->getClassType() == GlobalEnum::ClassTypeOpen)
        sendOpenClassNetworkStatus(s_pusherStatus.packetLoss, s_pusherStatus.bandwidth, s_pusherStatus.delay);
}

// The form takes bandwidth before packet loss, the reverse of this method's own parameters. Both
// are ints, so the compiler would not notice a swap.
void StaticMediator::sendOpenClassNetworkStatus(int packetLoss, int bandwidth, qint64 delay)
{
    Q_UNUSED(delay)
    const staticrules::Form form = staticrules::networkLogForm(sender(), QDateTime::currentMSecsSinceEpoch(), bandwidth,
                                                               packetLoss, totalcommon::getSecretKey(totalcommon::SignKey));
    const QString url = iniText("/http/domain") + QString::fromLatin1(kNetworkLogPath);
    // Names and values are two lists matched by position; add to both at the same place. The
    // record is written before the request is sent, so it shows the attempt and not its outcome.
    CoreKit::Instance()->logReport({QStringLiteral("function"), QStringLiteral("httpurl"), QStringLiteral("httptype"),
                                    QStringLiteral("httpSign"), QStringLiteral("band_width"), QStringLiteral("packet_lost")},
                                   {QStringLiteral("StaticMediator::sendOpenClassNetworkStatus"), url, QStringLiteral("post"),
                                    QStringLiteral("send_open_class_sign"), bandwidth, packetLoss},
                                   QStringLiteral("HTTP"));
    m_pHttpRequest->requestUrlByPost(url, formBody(form), QStringLiteral("send_open_class_sign"), kTimeoutMs, false);
}
