// The engine's settings from the environment, read when it is initialised.
#pragma once

#include <agora/types.h>

#include <string>

namespace rtclayer {

struct AGORA_API Settings
{
    std::string roomHost = "127.0.0.1";   // TAVORA_RTC_ROOM=host:port
    unsigned short roomPort = 7410;
    unsigned int lostAfterMs = 10000;     // TAVORA_RTC_LOST_MS: interrupted this long, the connection is lost
    bool testDevices = false;             // TAVORA_RTC_TEST_DEVICES=1: synthetic devices beside the real ones

    static Settings fromEnvironment();
};

} // namespace rtclayer
