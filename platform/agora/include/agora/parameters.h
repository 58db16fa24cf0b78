// The engine's parameter interface: JSON texts and single keys that steer the media (mutes,
// capture, send, screen capture, loopback, volume indication, the log file). Keys the engine
// has no use for are accepted and logged. Results: 0, or -2 for a text that is no JSON object.
#pragma once

#include <agora/types.h>

namespace agora {
namespace rtc {

class IRtcEngineParameter : public util::IReleasable
{
public:
    virtual int setBool(const char *key, bool value) = 0;
    virtual int setInt(const char *key, int value) = 0;
    virtual int setUInt(const char *key, unsigned int value) = 0;
    virtual int setNumber(const char *key, double value) = 0;
    virtual int setString(const char *key, const char *value) = 0;
    // value is a JSON object text.
    virtual int setObject(const char *key, const char *value) = 0;
    // A JSON object text of keys and values, applied in their order.
    virtual int setParameters(const char *parameters) = 0;
};

} // namespace rtc
} // namespace agora
