// The engine: its life, the channel and what the room tells; devices (media: enginemedia.cpp,
// statistics and parameters: enginereports.cpp).
#include "rtcengine.h"

#include "apitext.h"
#include "engineinterfaces.h"

#include <algorithm>

using namespace agora::rtc;

namespace rtclayer {

namespace {

// The relay is on the room's host: its IPv4 address (a name is resolved once).
std::string addressOf(const std::string &host)
{
    // A literal address, IPv4 or IPv6, comes back as it was given, without a lookup.
    if (GInetAddress *address = g_inet_address_new_from_string(host.c_str())) {
        g_object_unref(address);
        return host;
    }
    GResolver *resolver = g_resolver_get_default();
    // The lookup is synchronous, so initialize() waits for it. The first IPv4 answer wins; if the
    // lookup fails or finds no IPv4 address, the result stays the host text itself.
    GList *found = g_resolver_lookup_by_name(resolver, host.c_str(), nullptr, nullptr);
    g_object_unref(resolver);
    std::string result = host;
    for (GList *item = found; item; item = item->next) {
        GInetAddress *address = G_INET_ADDRESS(item->data);
        if (g_inet_address_get_family(address) == G_SOCKET_FAMILY_IPV4) {
            gchar *text = g_inet_address_to_string(address);
            result = text;
            g_free(text);
            break;
        }
    }
    g_resolver_free_addresses(found);
    return result;
}

bool gstReady()
{
    // The static is initialised once per process, also when several threads or engines come here
    // together, and a failure is remembered as well. gst_init_check reports a failure where
    // gst_init would end the process.
    static const bool ready = [] {
        GError *error = nullptr;
        const bool ok = gst_init_check(nullptr, nullptr, &error);
        g_clear_error(&error);
        return ok;
    }();
    return ready;
}

} // namespace

RtcEngine::RtcEngine()
{
    m_log.line("engine created");
}

// Private, and reached through the delete at the end of release(), when the engine's thread has
// already been stopped.
RtcEngine::~RtcEngine() = default;

// Milliseconds since the last joinChannel() that was accepted, or 0 before the first one: 1234567
// us gives 1234. A rejoin does not restart the clock, so its elapsed time still counts from that
// call.
int RtcEngine::elapsedMs() const
{
    return m_joinStartUs ? static_cast<int>((g_get_monotonic_time() - m_joinStartUs) / 1000) : 0;
}

// Posts the callback instead of calling the handler from the middle of engine work. The handler
// and m_releasing are looked at when the callback runs, so one still queued when teardown() begins
// is dropped. Callers must capture values, not references or c_str() pointers, because their own
// locals are gone by then.
void RtcEngine::later(std::function<void(IRtcEngineEventHandler &)> callback)
{
    m_thread.post([this, callback = std::move(callback)] {
        if (m_handler && !m_releasing)
            callback(*m_handler);
    });
}

int RtcEngine::run(const std::string &api, const std::string &arguments, const std::function<int()> &work)
{
    // The caller waits for the result, which is why the work may capture the API's arguments by
    // reference. Once teardown() has begun the work is not run at all and the call answers
    // -ERR_NOT_INITIALIZED.
    return m_thread.call([&] {
        const int result = m_releasing ? -ERR_NOT_INITIALIZED : work();
        m_log.call(api, arguments, result);
        // The handler gets the error as a positive number: a result of -ERR_REFUSED arrives as
        // ERR_REFUSED, and zero or a positive result arrives as 0.
        if (m_handler && api != "release")
            later([api, result](IRtcEngineEventHandler &h) { h.onApiCallExecuted(api.c_str(), result < 0 ? -result : 0); });
        return result;
    });
}

// -- life ----------------------------------------------------------------------------------------

int RtcEngine::initialize(const RtcEngineContext &context)
{
    // The thread has to run before run() can hand it any work. The log line below gives the length
    // of the app id, not its text.
    m_thread.start();
    return run("initialize", "appId of " + std::to_string(text(context.appId).size()) + " characters", [&] {
        // A second initialize() succeeds without doing anything: the first context, with its
        // handler and app id, stays in force.
        if (m_initialized)
            return 0;
        if (!context.eventHandler)
            return -ERR_INVALID_ARGUMENT;
        if (!gstReady())
            return -ERR_NOT_INITIALIZED;
        m_settings = Settings::fromEnvironment();
        m_handler = context.eventHandler;
        m_appId = text(context.appId);
        // The order of construction matters from here on: the peers take the device list by
        // reference, and the socket's callback hands its packets to the peers, so each must exist
        // before the next is made.
        m_devices = std::make_unique<DeviceList>(
            m_thread.context(), m_settings.testDevices, [this](DeviceKind kind, const std::string &id, bool added) {
                const int state = added ? MEDIA_DEVICE_STATE_ACTIVE : MEDIA_DEVICE_STATE_UNPLUGGED;
                m_log.line("device " + std::string(added ? "added " : "removed ") + id);
                if (kind == DeviceKind::Camera)
                    later([id, state](IRtcEngineEventHandler &h) { h.onVideoDeviceStateChanged(id.c_str(), VIDEO_CAPTURE_DEVICE, state); });
                else
                    later([id, state, kind](IRtcEngineEventHandler &h) {
                        h.onAudioDeviceStateChanged(id.c_str(), kind == DeviceKind::Microphone ? AUDIO_RECORDING_DEVICE : AUDIO_PLAYOUT_DEVICE, state);
                    });
            });
        m_devices->start();
        m_peers = std::make_unique<RemotePeers>(m_thread.context(), *m_devices,
                                                [this](uint32_t uid, GstVideoFrame &frame) { onDecoded(uid, frame); });
        m_socket = std::make_unique<MediaSocket>(m_thread.context(), [this](const uint8_t *data, std::size_t size) {
            m_peers->receive(data, size);
        });
        m_relayHost = addressOf(m_settings.roomHost);
        if (!m_socket->open(m_relayHost))
            return -ERR_NOT_INITIALIZED;
        m_session = std::make_unique<RoomSession>(m_thread, *this, m_settings.roomHost, m_settings.roomPort,
                                                  m_settings.lostAfterMs);
        // Set only after the session, the last of the parts, exists. Methods that have checked
        // m_initialized can therefore use m_session, m_socket and m_peers without null checks.
        m_initialized = true;
        m_log.line("room " + m_settings.roomHost + ":" + std::to_string(m_settings.roomPort) + ", lost after " +
                   std::to_string(m_settings.lostAfterMs) + " ms");
        later([](IRtcEngineEventHandler &h) { h.onMediaEngineLoadSuccess(); });
        return 0;
    });
}

void RtcEngine::release(bool sync)
{
    if (m_thread.isCurrent()) {
        // From a callback: the thread cannot wait for itself; another one finishes the job.
        m_log.line("release called on the engine's thread: finished in the background");
        g_thread_unref(g_thread_new("rtc-release", [](gpointer self) -> gpointer {
            static_cast<RtcEngine *>(self)->release(true);
            return nullptr;
        }, this));
        return;
    }
    m_thread.call([&] {
        m_log.call("release", "sync=" + flag(sync), 0);
        teardown();
        return 0;
    });
    // The thread is stopped only after teardown() has returned on it, and the object is deleted
    // last. Neither the caller nor a pointer kept elsewhere may use the engine after this.
    m_thread.stop();
    delete this;
}

void RtcEngine::teardown()
{
    // Set first, so that callbacks already queued and calls still to come turn into no-ops while
    // the parts are taken down.
    m_releasing = true;
    {
        // Media threads hold this mutex shared while they call the observer. Taking it exclusively
        // waits for calls under way, so after this block no thread is inside the observer and its
        // owner may destroy it.
        std::unique_lock<std::shared_mutex> lock(m_observerMutex);
        m_observer = nullptr;
    }
    if (m_session && m_session->active())
        m_session->leave();
    // Gives the goodbye up to a second to reach the room while the engine's loop still runs; the
    // session is destroyed further down, once the senders have stopped.
    if (m_session)
        m_session->finishLeaving(1000);
    m_thread.cancel(m_statsTimer);
    m_thread.cancel(m_volumeTimer);
    m_video.stop();
    releaseRenders();
    m_audio.stop();
    if (m_peers)
        m_peers->clear();
    m_session.reset();
    if (m_socket)
        m_socket->close();
    if (m_devices)
        m_devices->stop();
    m_handler = nullptr;
}

int RtcEngine::queryInterface(INTERFACE_ID_TYPE iid, void **inter)
{
    return run("queryInterface", std::to_string(iid), [&] {
        if (!inter)
            return -ERR_INVALID_ARGUMENT;
        *inter = nullptr;
        if (!m_initialized)
            return -ERR_NOT_INITIALIZED;
        // Each query makes a new object working on this engine. The cast to the interface comes
        // before the conversion to void*, because the caller casts back from void* to that
        // interface and needs exactly its address. For an unknown id *inter stays null.
        switch (iid) {
        case IID_RTC_ENGINE_PARAMETER: *inter = static_cast<IRtcEngineParameter *>(new EngineParameters(*this)); return 0;
        case IID_AUDIO_DEVICE_MANAGER: *inter = static_cast<IAudioDeviceManager *>(new AudioDevices(*this)); return 0;
        case IID_VIDEO_DEVICE_MANAGER: *inter = static_cast<IVideoDeviceManager *>(new VideoDevices(*this)); return 0;
        case IID_MEDIA_ENGINE: *inter = static_cast<agora::media::IMediaEngine *>(new MediaEngine(*this)); return 0;
        }
        return -ERR_NOT_SUPPORTED;
    });
}

// -- channel -------------------------------------------------------------------------------------

int RtcEngine::setChannelProfile(CHANNEL_PROFILE_TYPE profile)
{
    return run("setChannelProfile", std::to_string(profile), [&] {
        if (profile != CHANNEL_PROFILE_COMMUNICATION && profile != CHANNEL_PROFILE_LIVE_BROADCASTING)
            return -ERR_INVALID_ARGUMENT;
        // The profile travels in the join request, so a change during a session would not reach
        // the room. Active includes connecting and reconnecting, not just joined.
        if (m_session && m_session->active())
            return -ERR_REFUSED;
        m_channelProfile = profile;
        return 0;
    });
}

int RtcEngine::setClientRole(CLIENT_ROLE_TYPE role, const char *permissionKey)
{
    return run("setClientRole", std::to_string(role) + ", " + (permissionKey ? "key" : "null"), [&] {
        if (role != CLIENT_ROLE_BROADCASTER && role != CLIENT_ROLE_AUDIENCE)
            return -ERR_INVALID_ARGUMENT;
        // In a joined channel m_role keeps its old value until roomRoleChanged() brings the
        // answer, so senders do not start or stop ahead of the room. Otherwise the role is taken
        // at once and goes out with the next join request.
        if (m_session && m_session->joined() && role != m_role) {
            m_session->setRole(role);   // the room's answer changes the role
            return 0;
        }
        m_role = role;
        reconcile();
        return 0;
    });
}

int RtcEngine::joinChannel(const char *token, const char *channelId, const char *info, uid_t uid)
{
    return run("joinChannel",
               std::string(token ? "token" : "null") + ", " + quoted(channelId) + ", " + quoted(info) + ", " +
                   std::to_string(uid),
               [&] {
                   if (!m_initialized)
                       return -ERR_NOT_INITIALIZED;
                   const std::string channel = text(channelId);
                   // The length is counted in bytes, not characters: 64 pass, 65 are refused, and
                   // so is a null or empty name.
                   if (channel.empty() || channel.size() > 64)
                       return -ERR_INVALID_ARGUMENT;
                   if (m_session->active())
                       return -ERR_JOIN_CHANNEL_REJECTED;
                   JoinRequest request;
                   request.appId = m_appId;
                   request.channel = channel;
                   request.token = text(token);
                   request.info = text(info);
                   request.uid = uid;
                   request.role = m_role;
                   request.profile = m_channelProfile;
                   request.mediaPort = m_socket->port();
                   m_channel = channel;
                   // Taken before the session connects, so the elapsed times told later include
                   // connecting. The uid asked for is not stored in m_uid; that waits for the one
                   // the room confirms.
                   m_joinStartUs = g_get_monotonic_time();
                   m_session->join(request);
                   return 0;
               });
}

int RtcEngine::leaveChannel()
{
    return run("leaveChannel", "", [&] {
        if (!m_initialized)
            return -ERR_NOT_INITIALIZED;
        // Leaving when there is no session counts as success, but no onLeaveChannel follows.
        if (!m_session->active())
            return 0;
        m_session->leave();
        // The statistics must be collected before endChannel(), which clears the counters, the
        // peers and the list of remotes. The duration is in whole seconds, 95400000 us giving 95,
        // and 0 if the room never answered; users adds one for the local user.
        RtcStats stats;
        stats.duration = m_joinedAtUs ? static_cast<unsigned int>((g_get_monotonic_time() - m_joinedAtUs) / 1000000) : 0;
        stats.txBytes = static_cast<unsigned int>(m_txBytes);
        stats.rxBytes = static_cast<unsigned int>(m_peers->receivedBytes());
        stats.users = static_cast<unsigned int>(m_remotes.size() + 1);
        endChannel();
        later([stats](IRtcEngineEventHandler &h) { h.onLeaveChannel(stats); });
        return 0;
    });
}

// Brings the channel state back to that of an engine outside a channel, after a leave or a
// refusal. What the application chose, such as role, devices and preview, is kept, and the final
// reconcile() fits the senders to it now that m_inChannel is false.
void RtcEngine::endChannel()
{
    m_inChannel = false;
    m_remotes.clear();
    m_qualities.clear();
    m_peers->clear();
    m_thread.cancel(m_statsTimer);
    m_mediaStarted = false;
    m_joinedAtUs = 0;
    m_txBytes = 0;
    m_rttMs = -1;
    {
        std::lock_guard<std::mutex> lock(m_framesMutex);
        m_frames.clear();
    }
    reconcile();
}

// -- room ----------------------------------------------------------------------------------------

void RtcEngine::roomJoined(const std::string &channel, uint32_t uid, unsigned short relayPort,
                           const std::vector<uint32_t> &members, bool rejoin)
{
    m_log.line(std::string(rejoin ? "rejoined " : "joined ") + channel + " as " + std::to_string(uid));
    m_uid = uid;
    m_relayPort = relayPort;
    m_socket->setRelayPort(relayPort);
    m_inChannel = true;
    // Set on the first join only, so the duration in the leave statistics runs on through
    // interruptions and rejoins.
    if (!m_joinedAtUs)
        m_joinedAtUs = g_get_monotonic_time();
    const int elapsed = elapsedMs();
    if (rejoin)
        later([channel, uid, elapsed](IRtcEngineEventHandler &h) { h.onRejoinChannelSuccess(channel.c_str(), uid, elapsed); });
    else
        later([channel, uid, elapsed](IRtcEngineEventHandler &h) { h.onJoinChannelSuccess(channel.c_str(), uid, elapsed); });
    // Who is there now: newcomers join, those gone while the connection was down dropped.
    const std::set<uint32_t> now(members.begin(), members.end());
    // Walks a copy, because roomUserOffline() erases from m_remotes. With remotes {7, 8} and own
    // uid 5, a member list {5, 7, 9} reports 8 as dropped and 9 as joined, while 7 goes
    // unmentioned.
    for (uint32_t gone : std::set<uint32_t>(m_remotes)) {
        if (!now.count(gone))
            roomUserOffline(gone, USER_OFFLINE_DROPPED);
    }
    for (uint32_t member : now) {
        if (member != uid && !m_remotes.count(member))
            roomUserJoined(member);
    }
    // A rejoin finds the timer already running and keeps it, so the statistics are not told twice
    // per period.
    if (!m_statsTimer)
        m_statsTimer = m_thread.addTimer(kStatisticsMs, [this] {
            tellStatistics();
            return true;
        });
    reconcile();
    if (!m_mediaStarted) {
        m_mediaStarted = true;
        later([](IRtcEngineEventHandler &h) { h.onMediaEngineStartCallSuccess(); });
    }
}

void RtcEngine::roomRefused(int code, const std::string &reason)
{
    m_log.line("refused: " + std::to_string(code) + " " + reason);
    // The error is queued before the channel state is cleared. It carries its own copy of the
    // reason, since the reference is not valid beyond this call.
    later([code, reason](IRtcEngineEventHandler &h) { h.onError(code, reason.c_str()); });
    endChannel();
}

void RtcEngine::roomUserJoined(uint32_t uid)
{
    // Our own uid and users already known are ignored, so onUserJoined comes once per stay,
    // however often the room names a user.
    if (uid == m_uid || m_remotes.count(uid))
        return;
    m_remotes.insert(uid);
    m_peers->admit(uid);
    const int elapsed = elapsedMs();
    later([uid, elapsed](IRtcEngineEventHandler &h) { h.onUserJoined(uid, elapsed); });
}

void RtcEngine::roomUserOffline(uint32_t uid, int reason)
{
    // A user not in m_remotes has nothing to clean up and is not reported, which makes a repeated
    // announcement harmless.
    if (!m_remotes.erase(uid))
        return;
    m_peers->remove(uid);
    m_qualities.erase(uid);
    m_volumes.erase(uid);
    {
        std::lock_guard<std::mutex> lock(m_framesMutex);
        m_frames.erase(uid);
    }
    later([uid, reason](IRtcEngineEventHandler &h) { h.onUserOffline(uid, static_cast<USER_OFFLINE_REASON_TYPE>(reason)); });
}

void RtcEngine::roomRoleChanged(int oldRole, int newRole)
{
    // The role has to be stored before reconcile(), which decides from it what is sent.
    m_role = newRole;
    m_log.line("role " + std::to_string(oldRole) + " -> " + std::to_string(newRole));
    reconcile();
    later([oldRole, newRole](IRtcEngineEventHandler &h) {
        h.onClientRoleChanged(static_cast<CLIENT_ROLE_TYPE>(oldRole), static_cast<CLIENT_ROLE_TYPE>(newRole));
    });
}

void RtcEngine::roomQuality(const std::vector<MemberQuality> &members)
{
    // Members missing from this message keep their last values; entries go away when the user goes
    // offline or the channel ends.
    for (const MemberQuality &member : members)
        m_qualities[member.uid] = member;
}

void RtcEngine::roomRoundTrip(int ms)
{
    m_rttMs = ms;
}

void RtcEngine::roomInterrupted()
{
    m_log.line("connection interrupted");
    later([](IRtcEngineEventHandler &h) { h.onConnectionInterrupted(); });
}

void RtcEngine::roomLost()
{
    m_log.line("connection lost");
    // Before the first join this means that the room was never reached, hence the extra warning.
    // The channel state is left alone here, so that a later rejoin can still compare the members
    // with m_remotes.
    if (!m_inChannel)
        later([](IRtcEngineEventHandler &h) { h.onWarning(WARN_LOOKUP_CHANNEL_TIMEOUT, "the RTC room does not answer"); });
    later([](IRtcEngineEventHandler &h) { h.onConnectionLost(); });
}

// -- devices -------------------------------------------------------------------------------------

std::vector<Device> RtcEngine::devices(DeviceKind kind)
{
    std::vector<Device> result;
    // The list is copied on the engine's thread while the caller waits. Before initialize() there
    // is no device list and the result is empty.
    m_thread.call([&] {
        if (m_devices)
            result = m_devices->devices(kind);
        return 0;
    });
    return result;
}

int RtcEngine::selectDevice(DeviceKind kind, const std::string &id)
{
    // Indexed by the kind, so the order must follow the values of DeviceKind.
    static const char *const names[] = {"setVideoDevice", "setRecordingDevice", "setPlaybackDevice"};
    return run(names[static_cast<int>(kind)], quoted(id.c_str()), [&] {
        if (!m_devices || !m_devices->has(kind, id))
            return -ERR_INVALID_ARGUMENT;
        switch (kind) {
        // Forgetting the failed setup lets reconcile() try a source again that did not start
        // before, even if the same device is chosen. The speaker belongs to playback and goes
        // straight to the peers.
        case DeviceKind::Camera: m_cameraId = id; m_failedVideoSetup.clear(); break;
        case DeviceKind::Microphone: m_microphoneId = id; m_failedAudioSetup.clear(); break;
        case DeviceKind::Speaker: m_speakerId = id; m_peers->setSpeaker(id); break;
        }
        reconcile();
        return 0;
    });
}

} // namespace rtclayer

// Only constructs the engine; its thread starts in initialize(). The caller ends its life with
// release(), not with delete.
extern "C" AGORA_API agora::rtc::IRtcEngine *createRtcEngine()
{
    return new rtclayer::RtcEngine();
}
