// The export macro of the camera capture layer.
#pragma once

#if defined(CAMERA_LIBRARY)
#define CAMERA_EXPORT __attribute__((visibility("default")))
#else
#define CAMERA_EXPORT
#endif
