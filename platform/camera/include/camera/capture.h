// The camera capture calls of the local camera preview: contexts, the cameras of the machine with
// their formats, and streams polled for their newest frame as 24-bit RGB, top row first.
#pragma once

#include <camera/camera_global.h>

#include <cstdint>

typedef uint32_t CapContext;   // 0 is no context
typedef int32_t CapStream;     // -1 is no stream
typedef uint32_t CapDeviceID;  // index into the context's camera list
typedef uint32_t CapFormatID;  // index into the camera's format list
typedef uint32_t CapResult;

#define CAPRESULT_OK 0
#define CAPRESULT_ERR 1
#define CAPRESULT_DEVICENOTFOUND 2
#define CAPRESULT_FORMATNOTSUPPORTED 3

struct CapFormatInfo
{
    uint32_t width;
    uint32_t height;
    uint32_t fourcc;   // the V4L2 code of the camera's own pixel format ('R','G','B','3' for test cameras)
    uint32_t fps;
    uint32_t bpp;      // bits per pixel of that format
};

extern "C" {

// A context holds the camera list as it was when the context was made.
CAMERA_EXPORT CapContext Cap_createContext();
// Closes the context's streams; the handle is invalid afterwards.
CAMERA_EXPORT CapResult Cap_releaseContext(CapContext ctx);

CAMERA_EXPORT uint32_t Cap_getDeviceCount(CapContext ctx);
// The camera's unique id (its device path; the id of a test camera), UTF-8; null for a bad index.
// Valid while the context lives.
CAMERA_EXPORT const char *Cap_getDeviceUniqueID(CapContext ctx, CapDeviceID index);

// -1 for a bad context or device.
CAMERA_EXPORT int32_t Cap_getNumFormats(CapContext ctx, CapDeviceID index);
CAMERA_EXPORT CapResult Cap_getFormatInfo(CapContext ctx, CapDeviceID index, CapFormatID id, CapFormatInfo *info);

// Starts the camera in that format; the stream id, or -1 when the camera cannot be opened.
CAMERA_EXPORT CapStream Cap_openStream(CapContext ctx, CapDeviceID index, CapFormatID formatId);
CAMERA_EXPORT CapResult Cap_closeStream(CapContext ctx, CapStream stream);
// 1 while the stream is open and has met no error.
CAMERA_EXPORT uint32_t Cap_isOpenStream(CapContext ctx, CapStream stream);
// 1 when a frame arrived since the last Cap_captureFrame.
CAMERA_EXPORT uint32_t Cap_hasNewFrame(CapContext ctx, CapStream stream);
// Copies the newest frame, width x height x 3 bytes of RGB, into the buffer; an error when the
// buffer is too small or no frame came yet (the buffer is left as it was).
CAMERA_EXPORT CapResult Cap_captureFrame(CapContext ctx, CapStream stream, void *rgbBuffer, uint32_t bufferBytes);

} // extern "C"
