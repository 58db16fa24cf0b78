// Export macro of the browser-engine layer (the CEF-shaped calls over QtWebEngine).
#pragma once

#if defined(CEF_LIBRARY)
#  define CEF_EXPORT __attribute__((visibility("default")))
#else
#  define CEF_EXPORT
#endif
