// The RTC engine layer's basic types and numbers: uids, views, channel profiles, roles, qualities,
// error and warning codes, device types. The numbers are the ones the program passes through.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(AGORA_LIBRARY)
#define AGORA_API __attribute__((visibility("default")))
#else
#define AGORA_API
#endif

namespace agora {

namespace util {
// What an interface handed out by the engine gives back when its holder is done with it.
class IReleasable
{
public:
    virtual void release() = 0;

protected:
    virtual ~IReleasable() = default;
};
} // namespace util

namespace rtc {

typedef unsigned int uid_t;
typedef void *view_t;

// Longest device name or id a device collection writes, terminating zero included.
constexpr std::size_t MAX_DEVICE_ID_LENGTH = 512;

enum INTERFACE_ID_TYPE {
    AGORA_IID_AUDIO_DEVICE_MANAGER = 1,
    AGORA_IID_VIDEO_DEVICE_MANAGER = 2,
    AGORA_IID_RTC_ENGINE_PARAMETER = 3,
    AGORA_IID_MEDIA_ENGINE = 4,
};

enum CHANNEL_PROFILE_TYPE {
    CHANNEL_PROFILE_COMMUNICATION = 0,
    CHANNEL_PROFILE_LIVE_BROADCASTING = 1,
};

enum CLIENT_ROLE_TYPE {
    CLIENT_ROLE_BROADCASTER = 1,
    CLIENT_ROLE_AUDIENCE = 2,
};

enum USER_OFFLINE_REASON_TYPE {
    USER_OFFLINE_QUIT = 0,
    USER_OFFLINE_DROPPED = 1,
    USER_OFFLINE_BECOME_AUDIENCE = 2,
};

enum QUALITY_TYPE {
    QUALITY_UNKNOWN = 0,
    QUALITY_EXCELLENT = 1,
    QUALITY_GOOD = 2,
    QUALITY_POOR = 3,
    QUALITY_BAD = 4,
    QUALITY_VBAD = 5,
    QUALITY_DOWN = 6,
};

enum RENDER_MODE_TYPE {
    RENDER_MODE_HIDDEN = 1,
    RENDER_MODE_FIT = 2,
    RENDER_MODE_ADAPTIVE = 3,
};

enum MEDIA_DEVICE_TYPE {
    UNKNOWN_AUDIO_DEVICE = -1,
    AUDIO_PLAYOUT_DEVICE = 0,
    AUDIO_RECORDING_DEVICE = 1,
    VIDEO_RENDER_DEVICE = 2,
    VIDEO_CAPTURE_DEVICE = 3,
};

enum MEDIA_DEVICE_STATE_TYPE {
    MEDIA_DEVICE_STATE_ACTIVE = 1,
    MEDIA_DEVICE_STATE_DISABLED = 2,
    MEDIA_DEVICE_STATE_NOT_PRESENT = 4,
    MEDIA_DEVICE_STATE_UNPLUGGED = 8,
};

// Video profiles: size and rate of the sent picture (the table in the layer's profiles.cpp).
enum VIDEO_PROFILE_TYPE {
    VIDEO_PROFILE_120P = 0,      // 160x120, 15 fps
    VIDEO_PROFILE_120P_3 = 2,    // 120x120, 15 fps
    VIDEO_PROFILE_180P = 10,     // 320x180, 15 fps
    VIDEO_PROFILE_180P_3 = 12,   // 180x180, 15 fps
    VIDEO_PROFILE_180P_4 = 13,   // 240x180, 15 fps
    VIDEO_PROFILE_240P = 20,     // 320x240, 15 fps
    VIDEO_PROFILE_240P_3 = 22,   // 240x240, 15 fps
    VIDEO_PROFILE_240P_4 = 23,   // 424x240, 15 fps
    VIDEO_PROFILE_360P = 30,     // 640x360, 15 fps
    VIDEO_PROFILE_360P_3 = 32,   // 360x360, 15 fps
    VIDEO_PROFILE_360P_4 = 33,   // 640x360, 30 fps
    VIDEO_PROFILE_360P_6 = 35,   // 360x360, 30 fps
    VIDEO_PROFILE_360P_7 = 36,   // 480x360, 15 fps
    VIDEO_PROFILE_360P_8 = 37,   // 480x360, 30 fps
    VIDEO_PROFILE_480P = 40,     // 640x480, 15 fps
    VIDEO_PROFILE_480P_3 = 42,   // 480x480, 15 fps
    VIDEO_PROFILE_480P_4 = 43,   // 640x480, 30 fps
    VIDEO_PROFILE_480P_6 = 45,   // 480x480, 30 fps
    VIDEO_PROFILE_480P_8 = 47,   // 848x480, 15 fps
    VIDEO_PROFILE_480P_9 = 48,   // 848x480, 30 fps
    VIDEO_PROFILE_720P = 50,     // 1280x720, 15 fps
    VIDEO_PROFILE_720P_3 = 52,   // 1280x720, 30 fps
    VIDEO_PROFILE_720P_5 = 54,   // 960x720, 15 fps
    VIDEO_PROFILE_720P_6 = 55,   // 960x720, 30 fps
    VIDEO_PROFILE_1080P = 60,    // 1920x1080, 15 fps
    VIDEO_PROFILE_1080P_3 = 62,  // 1920x1080, 30 fps
    VIDEO_PROFILE_DEFAULT = VIDEO_PROFILE_360P,
};

enum AUDIO_PROFILE_TYPE {
    AUDIO_PROFILE_DEFAULT = 0,
    AUDIO_PROFILE_SPEECH_STANDARD = 1,
    AUDIO_PROFILE_MUSIC_STANDARD = 2,
    AUDIO_PROFILE_MUSIC_STANDARD_STEREO = 3,
    AUDIO_PROFILE_MUSIC_HIGH_QUALITY = 4,
    AUDIO_PROFILE_MUSIC_HIGH_QUALITY_STEREO = 5,
};

enum AUDIO_SCENARIO_TYPE {
    AUDIO_SCENARIO_DEFAULT = 0,
    AUDIO_SCENARIO_CHATROOM_ENTERTAINMENT = 1,
    AUDIO_SCENARIO_EDUCATION = 2,
    AUDIO_SCENARIO_GAME_STREAMING = 3,
    AUDIO_SCENARIO_SHOWROOM = 4,
    AUDIO_SCENARIO_CHATROOM_GAMING = 5,
};

// Results of the calls are 0 or a negative error code; callbacks carry the positive codes.
enum ERROR_CODE_TYPE {
    ERR_OK = 0,
    ERR_FAILED = 1,
    ERR_INVALID_ARGUMENT = 2,
    ERR_NOT_READY = 3,
    ERR_NOT_SUPPORTED = 4,
    ERR_REFUSED = 5,
    ERR_NOT_INITIALIZED = 7,
    ERR_TIMEDOUT = 10,
    ERR_JOIN_CHANNEL_REJECTED = 17,
    ERR_LEAVE_CHANNEL_REJECTED = 18,
    ERR_INVALID_APP_ID = 101,
    ERR_INVALID_CHANNEL_NAME = 102,
    ERR_START_CAMERA = 1003,
    ERR_ADM_START_RECORDING = 1012,
};

enum WARN_CODE_TYPE {
    WARN_INVALID_VIEW = 8,
    WARN_INIT_VIDEO = 16,
    WARN_LOOKUP_CHANNEL_TIMEOUT = 104,
    WARN_ADM_RECORD_AUDIO_SILENCE = 1019,
};

} // namespace rtc
} // namespace agora
