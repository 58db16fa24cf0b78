// The tray selection's owner on the test's display.
#include "fakesystemtray.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The opcode of the tray protocol's dock request.
constexpr long kRequestDock = 0;

Display *display(void *handle)
{
    return static_cast<Display *>(handle);
}

} // namespace

FakeSystemTray::FakeSystemTray()
    : m_display(XOpenDisplay(nullptr))
{
    if (!m_display)
        return;
    Display *d = display(m_display);
    // Never mapped: the window exists to own the selection and to receive the dock requests sent
    // to it.
    m_window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom selection = XInternAtom(d, "_NET_SYSTEM_TRAY_S0", False);
    XSetSelectionOwner(d, selection, m_window, CurrentTime);
    // Setting the owner returns no result, so it is read back to learn whether the selection was
    // really taken.
    m_owner = XGetSelectionOwner(d, selection) == m_window;
    // Clients look for a new tray through this announcement on the root window.
    XEvent manager = {};
    manager.xclient.type = ClientMessage;
    manager.xclient.window = DefaultRootWindow(d);
    manager.xclient.message_type = XInternAtom(d, "MANAGER", False);
    manager.xclient.format = 32;
    manager.xclient.data.l[0] = CurrentTime;
    manager.xclient.data.l[1] = long(selection);
    manager.xclient.data.l[2] = long(m_window);
    XSendEvent(d, DefaultRootWindow(d), False, StructureNotifyMask, &manager);
    // Without the flush the announcement could wait in Xlib's buffer until the next call that
    // sends it.
    XFlush(d);
}

FakeSystemTray::~FakeSystemTray()
{
    if (!m_display)
        return;
    // The selection loses its owner with the window, so clients no longer find a tray here.
    XDestroyWindow(display(m_display), m_window);
    XCloseDisplay(display(m_display));
}

QList<unsigned long> FakeSystemTray::dockRequests()
{
    if (!m_display)
        return m_docked;
    Display *d = display(m_display);
    const Atom opcode = XInternAtom(d, "_NET_SYSTEM_TRAY_OPCODE", False);
    // XNextEvent blocks on an empty queue, so it is called only while events are pending; the
    // method takes what has arrived and does not wait for more.
    while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        // In a dock request the second value is the opcode and the third the icon's window. The
        // list keeps growing over calls, and a repeated request is noted again.
        if (event.type == ClientMessage && event.xclient.message_type == opcode && event.xclient.data.l[1] == kRequestDock)
            m_docked.append(static_cast<unsigned long>(event.xclient.data.l[2]));
    }
    return m_docked;
}
