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
    IID_AUDIO_DEVICE_MANAGER = 1,
    IID_VIDEO_DEVICE_MANAGER = 2,
    IID_RTC_ENGINE_PARAMETER = 3,
    IID_MEDIA_ENGINE = 4,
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

// Video profiles: width x height at frames per second of the sent picture (the bit rates are in
// the layer's table, profiles.cpp).
enum VIDEO_PROFILE_TYPE {
    VIDEO_PROFILE_160X120_15 = 0,
    VIDEO_PROFILE_120X120_15 = 2,
    VIDEO_PROFILE_320X180_15 = 10,
    VIDEO_PROFILE_180X180_15 = 12,
    VIDEO_PROFILE_240X180_15 = 13,
    VIDEO_PROFILE_320X240_15 = 20,
    VIDEO_PROFILE_240X240_15 = 22,
    VIDEO_PROFILE_424X240_15 = 23,
    VIDEO_PROFILE_640X360_15 = 30,
    VIDEO_PROFILE_360X360_15 = 32,
    VIDEO_PROFILE_640X360_30 = 33,
    VIDEO_PROFILE_360X360_30 = 35,
    VIDEO_PROFILE_480X360_15 = 36,
    VIDEO_PROFILE_480X360_30 = 37,
    VIDEO_PROFILE_640X480_15 = 40,
    VIDEO_PROFILE_480X480_15 = 42,
    VIDEO_PROFILE_640X480_30 = 43,
    VIDEO_PROFILE_480X480_30 = 45,
    VIDEO_PROFILE_848X480_15 = 47,
    VIDEO_PROFILE_848X480_30 = 48,
    VIDEO_PROFILE_1280X720_15 = 50,
    VIDEO_PROFILE_1280X720_30 = 52,
    VIDEO_PROFILE_960X720_15 = 54,
    VIDEO_PROFILE_960X720_30 = 55,
    VIDEO_PROFILE_1920X1080_15 = 60,
    VIDEO_PROFILE_1920X1080_30 = 62,
    VIDEO_PROFILE_DEFAULT = VIDEO_PROFILE_640X360_15,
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
