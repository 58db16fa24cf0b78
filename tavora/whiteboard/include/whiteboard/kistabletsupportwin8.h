// The pointer input for pens: pen messages of the system, seen through a native event filter,
// become Qt tablet events for the widget under or holding the pen; while a widget holds the pen
// the system cursor follows it and the pen's button changes are injected as mouse input.
#pragma once

#include <QAbstractNativeEventFilter>

class KisTabletSupportWin8 : public QAbstractNativeEventFilter
{
public:
    // Whether the system's pointer functions could be loaded; true at once after a success.
    bool tabletSupportActive();

    // Reads only messages of the type "windows_generic_MSG"; consumes the pen messages it
    // turned into events (result 0) and answers the gesture query with 0.
    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;
};
