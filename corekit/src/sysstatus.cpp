// Member-wise special members, kept out of line so the library exports them.
#include <corekit/sysstatus.h>

SysStatus::SysStatus() = default;
SysStatus::SysStatus(const SysStatus &other) = default;
SysStatus::SysStatus(SysStatus &&other) noexcept = default;
SysStatus &SysStatus::operator=(const SysStatus &other) = default;
SysStatus &SysStatus::operator=(SysStatus &&other) noexcept = default;
SysStatus::~SysStatus() = default;
