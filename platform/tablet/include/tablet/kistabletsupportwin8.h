// The pointer-input path for pen tablets. On X11 the pointer input is Qt's own: the xcb platform
// reads pens through XInput 2 and delivers QTabletEvents, so this filter only stands in its place.
#pragma once

#include <QAbstractNativeEventFilter>

class KisTabletSupportWin8 : public QAbstractNativeEventFilter
{
public:
    // Whether the platform delivers pointer input for pens: true on the xcb platform.
    bool init();

    // Passes every native event on; Qt turns pen events into QTabletEvents itself.
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;
};
