// The functions of the driver interface, exported by their published names.
#include "tabletdriver.h"

// C linkage keeps the names unmangled so they can be looked up as plain symbols, and default
// visibility exports them even from a build that hides symbols.
#define TABLET_EXPORT extern "C" __attribute__((visibility("default")))

TABLET_EXPORT UINT WTInfoW(UINT category, UINT index, void *output)
{
    return TabletDriver::instance().info(category, index, output);
}

TABLET_EXPORT HCTX WTOpenW(HWND window, LOGCONTEXTW *context, BOOL enable)
{
    // The record is copied into the new context, so the caller may reuse its own structure
    // afterwards.
    return context ? TabletDriver::instance().open(window, *context, enable != 0) : nullptr;
}

TABLET_EXPORT BOOL WTClose(HCTX context)
{
    return TabletDriver::instance().close(context);
}

TABLET_EXPORT BOOL WTEnable(HCTX context, BOOL enable)
{
    return TabletDriver::instance().enable(context, enable != 0);
}

TABLET_EXPORT BOOL WTOverlap(HCTX context, BOOL)
{
    // The second argument is ignored: the result only says whether the context is open.
    return TabletDriver::instance().contextOf(context, nullptr);
}

TABLET_EXPORT int WTPacketsGet(HCTX context, int maximum, void *buffer)
{
    // The buffer must hold maximum records of TabletPacket; a null one gives 0 and leaves the
    // queue as it was.
    return TabletDriver::instance().takePackets(context, maximum, static_cast<TabletPacket *>(buffer));
}

#ifndef TABLET_DRIVER_WITHOUT_GETW
TABLET_EXPORT BOOL WTGetW(HCTX context, LOGCONTEXTW *output)
{
    // Null is refused here because contextOf() would accept it as a mere test.
    return output && TabletDriver::instance().contextOf(context, output);
}
#endif

TABLET_EXPORT int WTQueueSizeGet(HCTX context)
{
    // 0 means an unknown handle, since setQueueSize() accepts no size below 1.
    return TabletDriver::instance().queueSize(context);
}

#ifndef TABLET_DRIVER_WITHOUT_QUEUESIZESET
TABLET_EXPORT BOOL WTQueueSizeSet(HCTX context, int size)
{
    return TabletDriver::instance().setQueueSize(context, size);
}
#endif
