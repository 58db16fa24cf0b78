// Maintenance programs run by tests, their message boxes closed through the window system.
#include <testsupport/programrun.h>

#include <testsupport/waituntil.h>

#include <QElapsedTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace programrun {

namespace {

// Announces a message box in the program's output; the rest of the line is the box's text.
const QByteArray TipsMark = ": tips: ";

// Returns the text after the mark for each output line that has one, in order. A backslash
// followed by n in the output stands for a line break within the text, since a real one would end
// the line.
QStringList tipsIn(const QByteArray &output)
{
    QStringList tips;
    for (const QByteArray &line : output.split('\n')) {
        const int at = line.indexOf(TipsMark);
        if (at >= 0)
            tips.append(QString::fromLocal8Bit(line.mid(at + TipsMark.size())).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    }
    return tips;
}

// Returns 0 for a window without a usable process id, which matches no real process.
qint64 windowPid(Display *display, Window window, Atom pidAtom)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    qint64 pid = 0;
    // Xlib hands over items of format 32 as unsigned long, which has 8 bytes on 64-bit Linux, so
    // the data is read as that type and not as a 32-bit integer.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data)
            == Success
        && data && items == 1 && format == 32)
        pid = qint64(*reinterpret_cast<unsigned long *>(data));
    // Data may have been allocated even when the checks above fail, so it is freed apart from
    // them.
    if (data)
        XFree(data);
    return pid;
}

// Returns an empty string for a window without the property.
QString windowRole(Display *display, Window window, Atom roleAtom)
{
    XTextProperty property = {};
    QString role;
    if (XGetTextProperty(display, window, &property, roleAtom) && property.value) {
        role = QString::fromLatin1(reinterpret_cast<const char *>(property.value), int(property.nitems));
        XFree(property.value);
    }
    return role;
}

// The shown top-level windows of the process, bottom to top.
QList<Window> shownWindowsOf(Display *display, qint64 pid)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = DefaultRootWindow(display);
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    QList<Window> windows;
    // The server lists children in stacking order, bottom first. Only direct children of the root
    // are looked at, not windows nested inside others.
    if (XQueryTree(display, root, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable
                && windowPid(display, children[i], pidAtom) == pid)
                windows.append(children[i]);
        }
        if (children)
            XFree(children);
    }
    return windows;
}

// The shown top-level window of the process with the role, and its place on the screen.
bool findWindow(Display *display, qint64 pid, const QString &role, QPoint *origin)
{
    const Atom roleAtom = XInternAtom(display, "WM_WINDOW_ROLE", False);
    const QList<Window> windows = shownWindowsOf(display, pid);
    // Topmost first: the newest window of a role is the one on top.
    for (auto window = windows.crbegin(); window != windows.crend(); ++window) {
        if (windowRole(display, *window, roleAtom) != role)
            continue;
        int x = 0;
        int y = 0;
        Window child = 0;
        // Translating the window's own corner (0, 0) to the root gives its place on the screen.
        XTranslateCoordinates(display, *window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        *origin = QPoint(x, y);
        return true;
    }
    return false;
}

} // namespace

// Waits for the window, then clicks at a point counted from its top left corner. The result tells
// whether the window was found, not whether the program reacted to the click.
bool clickWindowOf(qint64 pid, const QString &role, QPoint at, int timeoutMs)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    QPoint origin;
    const bool found = testsupport::waitUntil([&] { return findWindow(display, pid, role, &origin); }, timeoutMs);
    if (found) {
        // A moment for the program to paint and take input once the window is mapped.
        testsupport::waitUntil([] { return false; }, 300);
        const QPoint point = origin + at;
        XTestFakeMotionEvent(display, -1, point.x(), point.y(), CurrentTime);
        // The last argument is a delay in milliseconds before the event. The second move, one
        // pixel to the right, makes sure the pointer really moves; the press follows 30 ms later
        // and the release 60 ms after that, about 120 ms after the first move.
        XTestFakeMotionEvent(display, -1, point.x() + 1, point.y(), 30);
        XTestFakeButtonEvent(display, Button1, True, 30);
        XTestFakeButtonEvent(display, Button1, False, 60);
        XFlush(display);
    }
    XCloseDisplay(display);
    return found;
}

QProcessEnvironment environment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A folder set for the test process itself must not reach the program it runs.
    env.remove(QStringLiteral("TAVORA_APP_DIR"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    return env;
}

// Asks the shown windows of the process to close, except those in skip, and returns the ones
// asked. A window may stay up until its program handles the request, so callers pass the earlier
// ones in skip. The list is also empty when the display cannot be opened.
QList<unsigned long> closeWindowsOf(qint64 pid, const QList<unsigned long> &skip)
{
    QList<unsigned long> asked;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return asked;
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    for (const Window window : shownWindowsOf(display, pid)) {
        if (skip.contains(window))
            continue;
        // This is the message a window manager sends for the close button, so the program closes
        // the window by its usual path instead of losing it.
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        // With an empty event mask the server delivers the event to the client that created the
        // window.
        XSendEvent(display, window, False, NoEventMask, &event);
        asked.append(window);
    }
    XFlush(display);
    XCloseDisplay(display);
    return asked;
}

QList<QRect> shownWindowsOf(qint64 pid)
{
    QList<QRect> shown;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return shown;
    for (const Window window : shownWindowsOf(display, pid)) {
        XWindowAttributes attributes;
        // The position is relative to the parent, which is the root here, so it is a place on the
        // screen.
        if (XGetWindowAttributes(display, window, &attributes))
            shown.append(QRect(attributes.x, attributes.y, attributes.width, attributes.height));
    }
    XCloseDisplay(display);
    return shown;
}

// Runs the program and closes its message boxes as they are announced. The output is read as it
// comes, and a tip without a closed window makes the loop look for a new one. Both output channels
// are merged, so a tip is found on either.
Outcome run(const QString &program, const QStringList &arguments, int timeoutMs, const QProcessEnvironment &env)
{
    Outcome outcome;
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        outcome.output = QStringLiteral("did not start: ") + process.errorString();
        return outcome;
    }
    QByteArray output;
    QList<unsigned long> closed;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        output += process.readAll();
        // With two tips read and one window closed, 2 > 1 and another window is awaited. Once it
        // has been asked to close, the counts are equal and the loop goes back to reading.
        if (tipsIn(output).size() > closed.size()) {
            QList<unsigned long> asked;
            // Windows already asked are skipped, so a box that is slow to vanish is not taken for
            // the next one.
            if (!testsupport::waitUntil([&] { return !(asked = closeWindowsOf(process.processId(), closed)).isEmpty(); }, 10000))
                break; // announced, never shown
            closed += asked;
            continue;
        }
        if (process.state() == QProcess::NotRunning)
            break;
        // The short wait also lets QProcess notice the program's exit, as no event loop runs here.
        process.waitForReadyRead(50);
    }
    // Reached after an exit, a box that never showed or the timeout. A program still running gets
    // 100 ms more and is then killed, without being marked as finished.
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(100)) {
        process.kill();
        process.waitForFinished(5000);
    } else {
        outcome.finished = true;
        // A crash counts as finished too; the status tells it from a normal exit.
        outcome.status = process.exitStatus();
        // An exit code of -1 arrives as 255.
        outcome.exitCode = process.exitCode() > 127 ? process.exitCode() - 256 : process.exitCode();
    }
    // Tips are parsed again from the whole output, so a line that was cut between two reads is
    // complete here.
    output += process.readAll();
    outcome.tips = tipsIn(output);
    outcome.output = QString::fromLocal8Bit(output);
    return outcome;
}

} // namespace programrun
