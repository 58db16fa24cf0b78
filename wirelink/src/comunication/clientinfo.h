// What a join request tells the server of the client: its system and its version.
#pragma once

#include <wirelink/wirelink_global.h>

#include <QString>

namespace clientinfo {

// "Windows" when the lower-case pretty name contains "win", otherwise that lower-case name
// (on Linux the distribution's pretty name, e.g. "debian gnu/linux 12 (bookworm)").
WIRELINK_EXPORT QString osName(const QString &prettyProductName);
// osName of this system's pretty product name.
WIRELINK_EXPORT QString osName();
// The system's product version, as QSysInfo gives it ("12", "10").
WIRELINK_EXPORT QString osVersion();
// The product version a.b.c.d as the decimal text of a*10^8 + b*10^6 + c*10^3 + d.
WIRELINK_EXPORT QString clientVersion();

} // namespace clientinfo
