// The export macro of the object-storage kit.
#pragma once

#if defined(OSS_LIBRARY)
#define OSS_EXPORT __attribute__((visibility("default")))
#else
#define OSS_EXPORT
#endif
