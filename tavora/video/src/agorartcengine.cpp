// The RTC engine wrapper.
#include "agorartcengine.h"

#include "agoramediaobserver.h"
#include "agorartcengineevent.h"
#include "avideowidget.h"
#include "videorenderimpl.h"

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/kxconfirmdialog.h>
#include <corekit/totalcommon.h>

#include <agora/devices.h>
#include <agora/mediaengine.h>
#include <agora/parameters.h>

#include <QDir>
#include <QRect>
#include <QSettings>
#include <QWidget>

using namespace agora::rtc;

namespace {

// Returned when the engine itself is gone as well as when its parameter interface cannot be had;
// the device setters use -1 instead.
constexpr int kNoParameters = -7;
constexpr int kScreenCaptureFps = 15;

// The words are spelled as JSON literals because they are pasted unquoted into the parameter texts
// below.
QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The RTC service's application id: "/agora/appid" of tavora.ini.
QString configuredAppId()
{
    // A missing setting reads as an empty text, and trimming makes one of blanks only count as
    // empty too, which is what the constructor tests.
    return CoreKit::Instance()->globalSettings()->value(QStringLiteral("/agora/appid")).toString().trimmed();
}

} // namespace

AgoraRtcEngine::AgoraRtcEngine(QObject *parent)
    : QObject(parent)
{
    // Queued connections store their arguments through the metatype system, so the record pointers
    // are registered before any receiver in another thread can be connected.
    qRegisterMetaType<AgoraNetworkQuality *>();
    qRegisterMetaType<AgoraAudioQuality *>();
    qRegisterMetaType<AgoraVideoStats *>();
    qRegisterMetaType<AgoraLastmileQuality *>();

    m_pEngine = createRtcEngine();
    // The handler has to exist before initialize(), because the context passes its address to the
    // engine.
    m_pEventHandler = new AgoraRtcEngineEvent(*this);

    // The context holds only a pointer into this array, so the array must stay alive until
    // initialize() has returned.
    const QByteArray appId = configuredAppId().toUtf8();
    RtcEngineContext context;
    context.eventHandler = m_pEventHandler;
    context.appId = appId.constData();
    if (appId.isEmpty()) {
        // Told once, without waiting: the engine starts anyway and its joins are refused.
        auto *dialog = new KXConfirmDialog(DataSingleton::Instance()->m_pTopWidget, tr("Agora"),
                                           tr("You must specify APP ID"), KXConfirmDialog::OkCancelButton, true,
                                           KXConfirmDialog::tr("confirm"), KXConfirmDialog::tr("cancel"), true, nullptr);
        dialog->show(true);
    }
    m_pEngine->initialize(context);
    m_pEngine->enableVideo();

    // Created without a parent, so the destructor deletes it; joinChannel() later registers it for
    // video frames.
    m_pMediaObserver = new AgoraMediaObserver;

    const QString logFolder = totalcommon::applicationFolder() + QStringLiteral("/log");
    QDir().mkpath(logFolder);
    // The parameter interface is queried from the engine, so these settings come after its
    // creation and initialisation. Their individual results are dropped and the lambda reports 0.
    withParameters([&](IRtcEngineParameter &parameters) {
        parameters.setString("rtc.log_file", (logFolder + QStringLiteral("/AgoraSDK.log")).toUtf8().constData());
        // The single argument replaces both %1 marks, so the two keys cannot get different values.
        parameters.setParameters(QStringLiteral("{\"rtc.video.web_h264_interop_enable\":%1,\"che.video.web_h264_interop_enable\":%1}")
                                     .arg(boolText(true))
                                     .toUtf8()
                                     .constData());
        parameters.setObject("che.audio.volume_indication",
                             QStringLiteral("{\"interval\":%1,\"smooth\":%2}").arg(200).arg(3).toUtf8().constData());
        return 0;
    });
}

// The engine is released first because it holds pointers to the handler and, after a join, to the
// observer; deleting either earlier would leave it calling a dead object. When release() has
// already run, the second call finds no engine and does no harm.
AgoraRtcEngine::~AgoraRtcEngine()
{
    release();
    delete m_pEventHandler;
    delete m_pMediaObserver;
}

void AgoraRtcEngine::release()
{
    // Without arguments this cuts every connection made to this object's signals, so nothing
    // emitted while the engine shuts down reaches a receiver.
    disconnect();
    if (m_pMediaObserver)
        m_pMediaObserver->disconnect();
    if (m_pEngine) {
        // The renderers go on this thread, where their views live, before the engine stops.
        for (uint uid : m_remoteViews)
            m_pEngine->setupRemoteVideo(VideoCanvas(nullptr, RENDER_MODE_HIDDEN, uid));
        // Cleared after the loop, not inside it, since erasing while iterating would invalidate
        // the iterator.
        m_remoteViews.clear();
        // The true asks for a synchronous release; the destructor relies on it when it deletes the
        // handler and the observer right afterwards. The null pointer then makes later operations
        // take their no-engine path.
        m_pEngine->release(true);
        m_pEngine = nullptr;
    }
}

// The call is logged before the engine is checked, so an attempt without an engine still leaves a
// record. A result of 0 means only that the request was accepted; the join itself is announced
// later by joinedChannelSuccess from the event handler.
int AgoraRtcEngine::joinChannel(const QString &channel, uint uid, int channelProfile, QString addition)
{
    CoreKit::Instance()->logReport(
        {QStringLiteral("function"), QStringLiteral("channel"), QStringLiteral("uid"), QStringLiteral("addition")},
        {QStringLiteral("AgoraRtcEngine::joinChannel"), channel, uid, addition}, QStringLiteral("FLAG"));
    if (!m_pEngine)
        return kNoParameters;
    m_pEngine->setChannelProfile(static_cast<CHANNEL_PROFILE_TYPE>(channelProfile));
    // Video is switched on again at every join, which undoes an earlier enableVideo(false).
    m_pEngine->enableVideo();
    m_pEngine->enableAudio();
    // Each join resets both profiles, so a different video profile has to be set after this call
    // to last.
    setVideoAudioProfile(VIDEO_PROFILE_320X180_15, AUDIO_PROFILE_DEFAULT);

    agora::media::IMediaEngine *media = nullptr;
    // The queried interface is a counted reference: it is needed only for the registration and is
    // released straight after it. If the query fails, the join goes on without the raw frames.
    if (m_pEngine->queryInterface(IID_MEDIA_ENGINE, reinterpret_cast<void **>(&media)) == 0 && media) {
        media->registerVideoFrameObserver(m_pMediaObserver);
        media->release();
    }

    // Named arrays keep the UTF-8 texts alive for the whole engine call; an empty addition is
    // passed as null rather than as an empty text.
    const QByteArray name = channel.toUtf8();
    const QByteArray info = addition.toUtf8();
    const int result = m_pEngine->joinChannel(nullptr, name.constData(), addition.isEmpty() ? nullptr : info.constData(), uid);
    // Emitted on the caller's thread before this method returns, and not at all when the engine
    // refuses the request.
    if (result == 0)
        emit joiningChannel();
    return result;
}

int AgoraRtcEngine::leaveChannel()
{
    CoreKit::Instance()->logReport({QStringLiteral("function")}, {QStringLiteral("AgoraRtcEngine::leaveChannel")},
                                   QStringLiteral("FLAG"));
    if (!m_pEngine)
        return kNoParameters;
    // As with joining, 0 means the request was accepted, and leavingChannel is emitted before the
    // return; the engine's own onLeaveChannel callback is only logged.
    const int result = m_pEngine->leaveChannel();
    if (result == 0)
        emit leavingChannel();
    return result;
}

int AgoraRtcEngine::setClientRole(int role, const char *permissionKey)
{
    return m_pEngine ? m_pEngine->setClientRole(static_cast<CLIENT_ROLE_TYPE>(role), permissionKey) : kNoParameters;
}

int AgoraRtcEngine::enableVideo(bool enable)
{
    if (!m_pEngine)
        return kNoParameters;
    return enable ? m_pEngine->enableVideo() : m_pEngine->disableVideo();
}

void AgoraRtcEngine::enablePreview(bool enable)
{
    if (!m_pEngine)
        return;
    if (enable)
        m_pEngine->startPreview();
    else
        m_pEngine->stopPreview();
}

int AgoraRtcEngine::setupLocalVideo(void *view)
{
    // Uid 0 denotes the local user in a canvas.
    return m_pEngine ? m_pEngine->setupLocalVideo(VideoCanvas(view, RENDER_MODE_HIDDEN, 0)) : kNoParameters;
}

int AgoraRtcEngine::setupRemoteVideo(uint uid, void *view)
{
    if (!m_pEngine)
        return kNoParameters;
    // The factory is registered before the first canvas is set, so that the engine can ask
    // createRenderInstance() for the renderer of the view. The flag is set only on success, so a
    // failed attempt is repeated at the next call.
    if (!m_renderFactoryRegistered) {
        agora::media::IMediaEngine *media = nullptr;
        if (m_pEngine->queryInterface(IID_MEDIA_ENGINE, reinterpret_cast<void **>(&media)) == 0 && media) {
            m_renderFactoryRegistered = media->registerVideoRenderFactory(this) == 0;
            media->release();
        }
    }
    const int result = m_pEngine->setupRemoteVideo(VideoCanvas(view, RENDER_MODE_HIDDEN, uid));
    // Only a successful call with a view records the uid. release() walks this set to detach the
    // renderers, and binding the same uid twice still leaves one entry.
    if (view && result == 0)
        m_remoteViews.insert(uid);
    else
        m_remoteViews.erase(uid);
    return result;
}

int AgoraRtcEngine::setVideoProfile(int profile, bool swapWidthAndHeight)
{
    return m_pEngine ? m_pEngine->setVideoProfile(static_cast<VIDEO_PROFILE_TYPE>(profile), swapWidthAndHeight)
                     : kNoParameters;
}

// The results of both engine calls are dropped, so the 0 does not tell whether the profiles were
// accepted.
int AgoraRtcEngine::setVideoAudioProfile(int videoProfile, int audioProfile)
{
    if (m_pEngine) {
        m_pEngine->setVideoProfile(static_cast<VIDEO_PROFILE_TYPE>(videoProfile), false);
        m_pEngine->setAudioProfile(static_cast<AUDIO_PROFILE_TYPE>(audioProfile), AUDIO_SCENARIO_DEFAULT);
    }
    return 0;
}

// Switching off ignores the window and the area. A missing engine or parameter interface yields -7
// from withParameters() and therefore false here.
bool AgoraRtcEngine::setScreenCapture(uint windowId, bool on, const QRect *area)
{
    const int result = withParameters([&](IRtcEngineParameter &parameters) {
        if (!on)
            return parameters.setBool("che.video.stop_screen_capture", true);
        QString capture;
        if (area) {
            // QRect's bottom() and right() are the last row and column inside the area, not one
            // past it: an area at left 10, top 20, 100 wide and 50 high gives bottom 69 and right
            // 109.
            capture = QStringLiteral("{\"id\":%1,\"captureFreq\":%2,\"top\":%3,\"left\":%4,\"bottom\":%5,\"right\":%6}")
                          .arg(windowId)
                          .arg(kScreenCaptureFps)
                          .arg(area->top())
                          .arg(area->left())
                          .arg(area->bottom())
                          .arg(area->right());
        } else {
            // Without an area the edges are left out of the text instead of being sent as zeros.
            capture = QStringLiteral("{\"id\":%1,\"captureFreq\":%2}").arg(windowId).arg(kScreenCaptureFps);
        }
        return parameters.setObject("che.video.start_screen_capture", capture.toUtf8().constData());
    });
    return result == 0;
}

int AgoraRtcEngine::muteLocalAudioStream(bool mute)
{
    return setParameterText(QStringLiteral("{\"rtc.audio.mute_me\":%1,\"che.audio.mute_me\":%1}").arg(boolText(mute)));
}

int AgoraRtcEngine::muteRemoteAudioStream(uint uid, bool mute)
{
    // For uid 42 and mute true the text is {"uid":42,"mute":true}. It is built outside the lambda,
    // which runs before this method returns and so can refer to it.
    const QByteArray peer = QStringLiteral("{\"uid\":%1,\"mute\":%2}").arg(uid).arg(boolText(mute)).toUtf8();
    return withParameters([&](IRtcEngineParameter &parameters) { return parameters.setObject("rtc.audio.mute_peer", peer.constData()); });
}

int AgoraRtcEngine::muteAllRemoteAudioStreams(bool mute)
{
    return withParameters([&](IRtcEngineParameter &parameters) { return parameters.setBool("rtc.audio.mute_peers", mute); });
}

int AgoraRtcEngine::muteLocalVideoStream(bool mute)
{
    // The two values are opposites: muting gives mute_me true and send false. Capture and local
    // rendering are not touched, so the preview does not depend on this call.
    return setParameterText(QStringLiteral("{\"rtc.video.mute_me\":%1,\"che.video.local.send\":%2}")
                                .arg(boolText(mute), boolText(!mute)));
}

int AgoraRtcEngine::enableLocalVideo(bool enable)
{
    // One argument fills all four marks, switching capture, rendering and sending together. The
    // send key is shared with muteLocalVideoStream(), so whichever of the two is called last
    // decides its value.
    return setParameterText(QStringLiteral("{\"rtc.video.capture\":%1,\"che.video.local.capture\":%1,"
                                           "\"che.video.local.render\":%1,\"che.video.local.send\":%1}")
                                .arg(boolText(enable)));
}

int AgoraRtcEngine::enableLoopbackRecording(bool enable)
{
    return setParameterText(QStringLiteral("{\"che.audio.loopback.recording\":%1}").arg(boolText(enable)));
}

// The interface is borrowed for one synchronous call: apply may capture locals by reference, but
// must not keep the interface, which is released as soon as it returns. The result of apply is
// passed through unchanged.
int AgoraRtcEngine::withParameters(const std::function<int(IRtcEngineParameter &)> &apply)
{
    IRtcEngineParameter *parameters = nullptr;
    if (!m_pEngine || m_pEngine->queryInterface(IID_RTC_ENGINE_PARAMETER, reinterpret_cast<void **>(&parameters)) != 0 ||
        !parameters)
        return kNoParameters;
    const int result = apply(*parameters);
    parameters->release();
    return result;
}

int AgoraRtcEngine::setParameterText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return withParameters([&](IRtcEngineParameter &parameters) { return parameters.setParameters(utf8.constData()); });
}

// -- devices -------------------------------------------------------------------------------------

IAudioDeviceManager *AgoraRtcEngine::audioDevices()
{
    // The returned manager is a counted reference that the caller must release; withManager() does
    // so for the callers here.
    IAudioDeviceManager *manager = nullptr;
    if (!m_pEngine || m_pEngine->queryInterface(IID_AUDIO_DEVICE_MANAGER, reinterpret_cast<void **>(&manager)) != 0)
        return nullptr;
    return manager;
}

IVideoDeviceManager *AgoraRtcEngine::videoDeviceManager()
{
    // The same ownership rule holds as for audioDevices().
    IVideoDeviceManager *manager = nullptr;
    if (!m_pEngine || m_pEngine->queryInterface(IID_VIDEO_DEVICE_MANAGER, reinterpret_cast<void **>(&manager)) != 0)
        return nullptr;
    return manager;
}

namespace {

// One call of a device manager, which is released afterwards; the fallback without a manager.
template <class Manager, class Call, class Result>
Result withManager(Manager *manager, Call call, Result fallback)
{
    // The type of the fallback fixes the type of the result, so -1 makes a device setter return
    // int and QVariantMap() makes a listing return a map.
    if (!manager)
        return fallback;
    // The result is taken before the release because the call still works on the manager; it must
    // therefore not refer to anything the manager owns.
    Result result = call(*manager);
    manager->release();
    return result;
}

} // namespace

// Takes over the collection and releases it. The texts are copied into QStrings, so the map
// outlives both the collection and its manager.
QVariantMap AgoraRtcEngine::deviceList(IDeviceCollection *collection)
{
    if (!collection)
        return {};
    QVariantList names;
    QVariantList guids;
    const int count = collection->getCount();
    for (int i = 0; i < count; ++i) {
        char name[MAX_DEVICE_ID_LENGTH] = {};
        char id[MAX_DEVICE_ID_LENGTH] = {};
        // A device that cannot be read is skipped in both lists, which keeps them parallel. With a
        // count of 3 and one failure, each list has 2 entries and the length is 2, not 3.
        if (collection->getDevice(i, name, id) != 0)
            continue;
        // fromUtf8() reads up to the terminator, so the last byte of each buffer is forced to zero
        // in case the engine filled it completely.
        name[MAX_DEVICE_ID_LENGTH - 1] = id[MAX_DEVICE_ID_LENGTH - 1] = '\0';
        names.append(QString::fromUtf8(name));
        guids.append(QString::fromUtf8(id));
    }
    collection->release();
    if (names.isEmpty())
        return {};
    return {{QStringLiteral("name"), names}, {QStringLiteral("guid"), guids}, {QStringLiteral("length"), names.size()}};
}

QVariantMap AgoraRtcEngine::recordingDevices()
{
    return withManager(audioDevices(), [&](IAudioDeviceManager &m) { return deviceList(m.enumerateRecordingDevices()); },
                       QVariantMap());
}

QVariantMap AgoraRtcEngine::playbackDevices()
{
    return withManager(audioDevices(), [&](IAudioDeviceManager &m) { return deviceList(m.enumeratePlaybackDevices()); },
                       QVariantMap());
}

QVariantMap AgoraRtcEngine::videoDevices()
{
    return withManager(videoDeviceManager(), [&](IVideoDeviceManager &m) { return deviceList(m.enumerateVideoDevices()); },
                       QVariantMap());
}

// An empty id never reaches the engine.
int AgoraRtcEngine::setRecordingDevice(const QString &guid)
{
    // The array outlives the lambda's use of its pointer. For an empty id the conditional never
    // evaluates audioDevices(), so no manager is queried that would need releasing.
    const QByteArray id = guid.toUtf8();
    return guid.isEmpty() ? -1
                          : withManager(audioDevices(), [&](IAudioDeviceManager &m) { return m.setRecordingDevice(id.constData()); }, -1);
}

int AgoraRtcEngine::setPlaybackDevice(const QString &guid)
{
    const QByteArray id = guid.toUtf8();
    return guid.isEmpty() ? -1
                          : withManager(audioDevices(), [&](IAudioDeviceManager &m) { return m.setPlaybackDevice(id.constData()); }, -1);
}

int AgoraRtcEngine::setVideoDevice(const QString &guid)
{
    // Goes through the video device manager, but with the same -1 for an empty id or no manager.
    const QByteArray id = guid.toUtf8();
    return guid.isEmpty() ? -1
                          : withManager(videoDeviceManager(), [&](IVideoDeviceManager &m) { return m.setDevice(id.constData()); }, -1);
}

// -- external rendering --------------------------------------------------------------------------

agora::media::IExternalVideoRender *AgoraRtcEngine::createRenderInstance(const agora::media::ExternalVideoRenderContext &context)
{
    // The view is a native window handle: it is looked up, never taken for an object on trust.
    if (!context.view)
        return nullptr;
    // QWidget::find() knows only the widgets of this process and returns null for other handles;
    // the cast then rejects widgets of another class, and null stays null.
    auto *widget = qobject_cast<AVideoWidget *>(QWidget::find(reinterpret_cast<WId>(context.view)));
    if (!widget || !widget->hasRenderer())
        return nullptr;
    // No pointer to the renderer is kept here, so its lifetime is in the hands of the caller.
    return new VideoRenderImpl(context, widget);
}
