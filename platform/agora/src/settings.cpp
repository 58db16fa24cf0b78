// The engine's settings from the environment.
#include "settings.h"

#include <cstdlib>
#include <cstring>

namespace rtclayer {

// Starts from the struct's defaults and replaces a field only when its variable holds a usable
// value, so absent or malformed text is ignored without an error.
Settings Settings::fromEnvironment()
{
    Settings settings;
    if (const char *room = std::getenv("TAVORA_RTC_ROOM"); room && *room) {
        std::string text(room);
        // The last colon splits host from port: "box:8000" sets both, ":8000" keeps the default
        // host, and "box:" parses as port 0 and keeps the default port.
        const auto colon = text.rfind(':');
        if (colon == std::string::npos) {
            settings.roomHost = text;
        } else {
            if (colon > 0)
                settings.roomHost = text.substr(0, colon);
            const long port = std::strtol(text.c_str() + colon + 1, nullptr, 10);
            if (port > 0 && port < 65536)
                settings.roomPort = static_cast<unsigned short>(port);
        }
    }
    if (const char *lost = std::getenv("TAVORA_RTC_LOST_MS"); lost && *lost) {
        const long ms = std::strtol(lost, nullptr, 10);
        if (ms > 0)
            settings.lostAfterMs = static_cast<unsigned int>(ms);
    }
    if (const char *devices = std::getenv("TAVORA_RTC_TEST_DEVICES"))
        settings.testDevices = std::strcmp(devices, "1") == 0;
    return settings;
}

} // namespace rtclayer
