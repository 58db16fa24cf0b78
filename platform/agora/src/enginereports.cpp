// The engine's statistics (volumes, qualities, the sender's figures) and its parameters.
#include "rtcengine.h"

#include "apitext.h"
#include "profiles.h"
#include "quality.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace agora::rtc;

namespace rtclayer {

// -- statistics ------------------------------------------------------------------------------------

void RtcEngine::restartVolumeTimer()
{
    // The old timer goes first, so a changed interval never leaves two running. Cancel also zeroes
    // the id, which keeps it valid as "no timer" when the interval is 0 or less and the function
    // returns early.
    m_thread.cancel(m_volumeTimer);
    m_volumes.clear();
    if (m_volumeInterval <= 0)
        return;
    // Intervals below 10 ms are raised to 10, so 3 becomes 10. The callback returns true to keep
    // the timer repeating until it is cancelled.
    m_volumeTimer = m_thread.addTimer(static_cast<unsigned int>(std::max(m_volumeInterval, 10)), [this] {
        tellVolumes();
        return true;
    });
}

void RtcEngine::tellVolumes()
{
    // Outside a channel a tick does nothing but the timer goes on, so reports begin after a join
    // without a restart.
    if (!m_inChannel)
        return;
    std::vector<AudioVolumeInfo> speakers;
    if (m_audio.running()) {
        // The level is taken even while muted; the mute only replaces the reading with 0, which
        // still passes through the smoothing.
        const double db = m_audio.takeLevel();
        const unsigned int reading = m_audioMuted ? 0 : volumeFromDb(db);
        // Uid 0 is the local user's key. The reference writes the smoothed value back for the next
        // tick, and a new entry starts at 0.
        unsigned int &volume = m_volumes[0];
        volume = smoothVolume(volume, reading, m_volumeSmooth);
        speakers.push_back({0, volume});
    }
    // Only remote volumes are gathered here, so the total below leaves out the local user.
    std::vector<unsigned int> remote;
    for (const auto &[uid, db] : m_peers->takeLevels()) {
        unsigned int &volume = m_volumes[uid];
        volume = smoothVolume(volume, volumeFromDb(db), m_volumeSmooth);
        speakers.push_back({uid, volume});
        remote.push_back(volume);
    }
    const int total = static_cast<int>(mixVolumes(remote.data(), static_cast<unsigned int>(remote.size())));
    // The lambda holds its own copy of the speakers, so the pointer given to the handler stays
    // valid for the callback even after this function has returned.
    later([speakers, total](IRtcEngineEventHandler &h) {
        h.onAudioVolumeIndication(speakers.data(), static_cast<unsigned int>(speakers.size()), total);
    });
}

void RtcEngine::tellStatistics()
{
    if (!m_inChannel)
        return;
    const std::vector<PeerStats> stats = m_peers->takeStats();
    std::vector<ReceiveReport> reports;
    // Stays -1 when no peer has a known loss, which sends the receive quality below to the
    // round-trip time alone.
    int worstLoss = -1;
    for (const PeerStats &s : stats) {
        if (s.loss >= 0)
            worstLoss = std::max(worstLoss, s.loss);
        if (s.expected)
            reports.push_back({s.uid, s.expected, s.received});
        if (s.audio) {
            const int quality = qualityOf(s.audioLoss, m_rttMs);
            // Clamped before narrowing: 70000 becomes 65535, where a bare cast would wrap to 4464.
            const auto delay = static_cast<unsigned short>(std::clamp(s.audioDelayMs, 0, 65535));
            const auto lost = static_cast<unsigned short>(s.audioLoss);
            const uint32_t uid = s.uid;
            later([uid, quality, delay, lost](IRtcEngineEventHandler &h) { h.onAudioQuality(uid, quality, delay, lost); });
        }
    }
    m_session->report(reports);

    // The local user: received from what came in, sent from what the room saw of us.
    const int rx = worstLoss >= 0 ? qualityOf(worstLoss, m_rttMs) : (m_rttMs >= 0 ? qualityOf(0, m_rttMs) : QUALITY_UNKNOWN);
    // Starts from the round-trip time with no loss; our own entry in m_qualities can then only
    // raise the value. A 2 from here and a 4 from there give 4.
    int tx = m_rttMs >= 0 ? qualityOf(0, m_rttMs) : QUALITY_UNKNOWN;
    if (auto own = m_qualities.find(m_uid); own != m_qualities.end() && own->second.tx != QUALITY_UNKNOWN)
        tx = std::max(tx, own->second.tx);
    later([tx, rx](IRtcEngineEventHandler &h) { h.onNetworkQuality(0, tx, rx); });
    for (const auto &[uid, quality] : m_qualities) {
        // Our own entry has already been told as uid 0, and entries for users not among the
        // remotes are passed over.
        if (uid == m_uid || !m_remotes.count(uid))
            continue;
        const MemberQuality q = quality;
        later([q](IRtcEngineEventHandler &h) { h.onNetworkQuality(q.uid, q.tx, q.rx); });
    }
    if (m_rttMs >= 0) {
        const int lastmile = qualityOf(0, m_rttMs);
        later([lastmile](IRtcEngineEventHandler &h) { h.onLastmileQuality(lastmile); });
    }
    uint64_t bytes = 0, frames = 0;
    m_video.takeCounters(&bytes, &frames);
    // Added before the test below, so bytes count towards the total even when video has stopped
    // and no local statistics are told.
    m_txBytes += bytes;
    if (m_video.running() && bytes > 0) {
        LocalVideoStats local;
        // Bits per millisecond equal kbit/s: 250000 bytes over 2000 ms would give 1000. The
        // division drops any fraction.
        local.sentBitrate = static_cast<int>(bytes * 8 / kStatisticsMs);   // kbit/s
        local.sentFrameRate = static_cast<int>(frames * 1000 / kStatisticsMs);
        later([local](IRtcEngineEventHandler &h) { h.onLocalVideoStats(local); });
    }
}

// -- parameters ----------------------------------------------------------------------------------

int RtcEngine::applyParameters(const std::string &call, const std::string &parameters)
{
    return m_thread.call([&] {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(parameters), &error);
        int result = 0;
        // Text that does not parse gives a null document, so it is refused here too, with nothing
        // changed.
        if (!document.isObject()) {
            result = -ERR_INVALID_ARGUMENT;
        } else {
            const QJsonObject object = document.object();
            // A failing key does not stop the rest or undo earlier ones. The last error is
            // returned, even if later keys succeed.
            for (auto it = object.begin(); it != object.end(); ++it) {
                const int one = setParameter(it.key().toStdString(), it.value());
                if (one != 0)
                    result = one;
            }
            // Runs once after the whole set, also when some keys failed, because the others may
            // have changed state.
            reconcile();
        }
        m_log.line("param " + call + " " + parameters + " = " + std::to_string(result));
        return result;
    });
}

int RtcEngine::applyParameter(const std::string &call, const std::string &key, const QJsonValue &value,
                              const std::string &written)
{
    return m_thread.call([&] {
        const int result = value.isUndefined() ? -ERR_INVALID_ARGUMENT : setParameter(key, value);
        reconcile();
        m_log.line("param " + call + " " + key + " " + written + " = " + std::to_string(result));
        return result;
    });
}

int RtcEngine::setParameter(const std::string &key, const QJsonValue &value)
{
    if (m_releasing)
        return -ERR_NOT_INITIALIZED;
    // Writes the target only for a JSON boolean; 1 or "true" is refused and the old value stays.
    auto boolean = [&](bool *target) {
        if (!value.isBool())
            return -ERR_INVALID_ARGUMENT;
        *target = value.toBool();
        return 0;
    };
    if (key == "rtc.log_file")
        return value.isString() ? m_log.setFile(value.toString().toStdString()) : -ERR_INVALID_ARGUMENT;
    if (key == "rtc.audio.mute_me" || key == "che.audio.mute_me")
        return boolean(&m_audioMuted);
    if (key == "rtc.video.mute_me")
        return boolean(&m_videoMuted);
    if (key == "che.video.local.send")
        return boolean(&m_localSend);
    if (key == "rtc.video.capture" || key == "che.video.local.capture")
        return boolean(&m_localCapture);
    if (key == "che.video.local.render")
        return boolean(&m_localRender);
    if (key == "che.audio.loopback.recording")
        return boolean(&m_loopback);
    if (key == "rtc.audio.mute_peers") {
        // A local stands in as target because this setting goes to m_peers, and only once the
        // value has proved valid.
        bool mute = false;
        const int result = boolean(&mute);
        if (result == 0)
            m_peers->setAllMuted(mute);
        return result;
    }
    if (key == "rtc.audio.mute_peer") {
        // A value that is not an object becomes an empty one, so the check below refuses it.
        const QJsonObject peer = value.toObject();
        if (!peer.value("uid").isDouble() || !peer.value("mute").isBool())
            return -ERR_INVALID_ARGUMENT;
        // Read as a double, which holds every 32-bit uid exactly; toInt would give 0 for uids
        // above 2147483647.
        m_peers->setMuted(static_cast<uint32_t>(peer.value("uid").toDouble()), peer.value("mute").toBool());
        return 0;
    }
    if (key == "che.video.start_screen_capture") {
        const QJsonObject capture = value.toObject();
        if (!capture.value("id").isDouble())
            return -ERR_INVALID_ARGUMENT;
        // Built aside and assigned only after all checks, so a refused request leaves the current
        // capture as it was.
        Screen screen;
        screen.on = true;
        screen.windowId = static_cast<unsigned int>(capture.value("id").toDouble());
        screen.fps = capture.value("captureFreq").toInt(15);
        // The area counts only with all four edges; if one is missing, the other three are
        // ignored.
        screen.area = capture.contains("top") && capture.contains("left") && capture.contains("bottom") &&
                      capture.contains("right");
        if (screen.area) {
            screen.top = capture.value("top").toInt();
            screen.left = capture.value("left").toInt();
            screen.bottom = capture.value("bottom").toInt();
            screen.right = capture.value("right").toInt();
            if (screen.top < 0 || screen.left < 0 || screen.bottom < screen.top || screen.right < screen.left)
                return -ERR_INVALID_ARGUMENT;
        }
        m_screen = screen;
        m_failedVideoSetup.clear();
        return 0;
    }
    if (key == "che.video.stop_screen_capture") {
        m_screen.on = false;
        return 0;
    }
    if (key == "che.audio.volume_indication") {
        const QJsonObject indication = value.toObject();
        if (!indication.value("interval").isDouble())
            return -ERR_INVALID_ARGUMENT;
        // An interval of 0 or less is accepted and ends the reports through restartVolumeTimer.
        m_volumeInterval = indication.value("interval").toInt();
        m_volumeSmooth = indication.value("smooth").toInt(3);
        restartVolumeTimer();
        return 0;
    }
    // Unknown keys succeed, so one of them does not turn a whole parameter set into an error.
    m_log.line("parameter " + key + " accepted; it changes nothing here");
    return 0;
}

} // namespace rtclayer
