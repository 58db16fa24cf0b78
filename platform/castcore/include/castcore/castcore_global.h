// The export macro of the streaming layer.
#pragma once

#if defined(CASTCORE_LIBRARY)
#define CASTCORE_EXPORT __attribute__((visibility("default")))
#else
#define CASTCORE_EXPORT
#endif
