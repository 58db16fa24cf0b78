// The display's own pointer moved through the X server, for widgetprobe::movePointer.
#include <testsupport/widgetprobe.h>

#include <testsupport/waituntil.h>

#include <QCursor>

#include <X11/Xlib.h>

namespace widgetprobe {

bool movePointer(QWidget *widget, QPoint pos)
{
    const QPoint global = widget->mapToGlobal(pos);
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, global.x(), global.y());
    XCloseDisplay(display); // flushes the request
    const bool moved = testsupport::waitUntil([&] { return QCursor::pos() == global; }, 5000);
    // The program's own connection brings the move and the crossings in its event loop.
    testsupport::waitUntil([] { return false; }, 50);
    return moved;
}

} // namespace widgetprobe
