// The capture calls: handles of contexts in one table of the process.
#include <camera/capture.h>
#include <camera/cameralist.h>

#include "capturecontext.h"
#include "devicescan.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

// Maps integer handles to capture contexts and forwards the C calls to the context a handle names.
// A call looks its handle up under contextsMutex, takes a shared_ptr and does its work after the
// lock is dropped, so a slow camera start in one context does not hold up calls on another. An
// unknown or released handle ends in the call's own error value. Releasing removes the table
// entry, but a call still running elsewhere keeps the context alive until it returns.
std::mutex contextsMutex;
std::map<CapContext, std::shared_ptr<capture::CaptureContext>> contexts;   // guarded by contextsMutex
// Starts at 1 because 0 means no context. Counting up instead of reusing freed numbers keeps a
// stale handle from naming a newer context.
CapContext nextContext = 1;                                                 // guarded by contextsMutex

std::shared_ptr<capture::CaptureContext> contextOf(CapContext ctx)
{
    std::lock_guard<std::mutex> lock(contextsMutex);
    const auto found = contexts.find(ctx);
    return found == contexts.end() ? nullptr : found->second;
}

} // namespace

namespace camera {

// Scans afresh on each call, so an index here matches one in a context only while the cameras and
// TAVORA_TEST_CAMERAS stay the same.
std::vector<CameraEntry> availableCameras()
{
    std::vector<CameraEntry> entries;
    for (const capture::CameraDevice &device : capture::DeviceScan::scan())
        entries.push_back({device.uniqueId, device.description});
    return entries;
}

} // namespace camera

CapContext Cap_createContext()
{
    // The constructor scans for cameras, which can be slow, so it runs before the table is locked.
    auto context = std::make_shared<capture::CaptureContext>();
    std::lock_guard<std::mutex> lock(contextsMutex);
    const CapContext handle = nextContext++;
    contexts.emplace(handle, std::move(context));
    return handle;
}

CapResult Cap_releaseContext(CapContext ctx)
{
    // Declared outside the locked block so that the context, whose destruction stops its
    // pipelines, is destroyed after the mutex is free.
    std::shared_ptr<capture::CaptureContext> released;
    {
        std::lock_guard<std::mutex> lock(contextsMutex);
        const auto found = contexts.find(ctx);
        if (found == contexts.end())
            return CAPRESULT_ERR;
        released = std::move(found->second);
        contexts.erase(found);
    }
    return CAPRESULT_OK;
}

uint32_t Cap_getDeviceCount(CapContext ctx)
{
    const auto context = contextOf(ctx);
    return context ? uint32_t(context->devices().size()) : 0;
}

const char *Cap_getDeviceUniqueID(CapContext ctx, CapDeviceID index)
{
    // The text lives in the context, which the table keeps until it is released.
    const auto context = contextOf(ctx);
    const capture::CameraDevice *device = context ? context->device(index) : nullptr;
    return device ? device->uniqueId.c_str() : nullptr;
}

int32_t Cap_getNumFormats(CapContext ctx, CapDeviceID index)
{
    const auto context = contextOf(ctx);
    const capture::CameraDevice *device = context ? context->device(index) : nullptr;
    return device ? int32_t(device->formats.size()) : -1;
}

CapResult Cap_getFormatInfo(CapContext ctx, CapDeviceID index, CapFormatID id, CapFormatInfo *info)
{
    const auto context = contextOf(ctx);
    const capture::CameraDevice *device = context ? context->device(index) : nullptr;
    if (!device)
        return CAPRESULT_DEVICENOTFOUND;
    // A camera without formats rejects every id, 0 included.
    if (id >= device->formats.size() || !info)
        return CAPRESULT_FORMATNOTSUPPORTED;
    *info = device->formats[id].info;
    return CAPRESULT_OK;
}

CapStream Cap_openStream(CapContext ctx, CapDeviceID index, CapFormatID formatId)
{
    const auto context = contextOf(ctx);
    return context ? context->openStream(index, formatId) : -1;
}

CapResult Cap_closeStream(CapContext ctx, CapStream stream)
{
    const auto context = contextOf(ctx);
    return context && context->closeStream(stream) ? CAPRESULT_OK : CAPRESULT_ERR;
}

uint32_t Cap_isOpenStream(CapContext ctx, CapStream stream)
{
    const auto context = contextOf(ctx);
    const auto open = context ? context->stream(stream) : nullptr;
    // The shared_ptr keeps the stream alive through this call even if another thread closes it
    // meanwhile.
    return open && open->isOpen() ? 1 : 0;
}

uint32_t Cap_hasNewFrame(CapContext ctx, CapStream stream)
{
    const auto context = contextOf(ctx);
    const auto open = context ? context->stream(stream) : nullptr;
    return open && open->hasNewFrame() ? 1 : 0;
}

CapResult Cap_captureFrame(CapContext ctx, CapStream stream, void *rgbBuffer, uint32_t bufferBytes)
{
    const auto context = contextOf(ctx);
    const auto open = context ? context->stream(stream) : nullptr;
    return open && open->capture(rgbBuffer, bufferBytes) ? CAPRESULT_OK : CAPRESULT_ERR;
}
