// The notifications that the feature of real-time video, the video tiles and the class statistics sends, each with its body type (app/notify.h).
#pragma once

#include <video/agoraquality.h>

namespace notify {

// The RTC partner's quality samples, sent on the GUI thread as the engine reports them. Unlike
// other bodies these are heap records handed over: the one observer of each of the first three
// (the class statistics) deletes what it takes. No observer takes the last mile's record: the
// partner deletes it when the delivery returns, so its observers copy what they keep.
struct AgoraNetworkQuality { static constexpr const char *name = "agora_network_quality"; using Body = ::AgoraNetworkQuality; };
struct AgoraAudioQuality { static constexpr const char *name = "agora_audio_quality"; using Body = ::AgoraAudioQuality; };
struct AgoraLocalVideoStats { static constexpr const char *name = "agora_local_video_stats"; using Body = ::AgoraVideoStats; };
struct AgoraLastmileQuality { static constexpr const char *name = "agora_lastmile_quality"; using Body = ::AgoraLastmileQuality; };

} // namespace notify
