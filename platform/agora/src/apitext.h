// Texts of the engine's log lines: arguments as the calls were given them.
#pragma once

#include <string>

namespace rtclayer {

inline std::string text(const char *value)
{
    return value ? value : "";
}

inline std::string quoted(const char *value)
{
    return value ? "\"" + std::string(value) + "\"" : "null";
}

inline std::string flag(bool value)
{
    return value ? "true" : "false";
}

} // namespace rtclayer
