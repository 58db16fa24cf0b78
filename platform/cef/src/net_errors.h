// The engine's short error names ("ERR_CONNECTION_REFUSED") and their numeric codes.
#pragma once

#include <cef/cef_export.h>

#include <QString>

namespace cefimpl {

// The code of a known name; ERR_HTTP_RESPONSE_CODE_FAILURE for the engine's page of an error status
// ("HTTP ERROR 404"); ERR_FAILED (-2) for any other name that starts with "ERR_"; 0 otherwise.
CEF_EXPORT int netErrorCode(const QString &name);

} // namespace cefimpl
