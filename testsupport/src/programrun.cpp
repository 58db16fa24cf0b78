// Maintenance programs run by tests, their message boxes closed through the window system.
#include <testsupport/programrun.h>

#include <testsupport/waituntil.h>

#include <QElapsedTimer>

#include <functional>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace programrun {

namespace {

const QByteArray TipsMark = ": tips: ";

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

qint64 windowPid(Display *display, Window window, Atom pidAtom)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    qint64 pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data)
            == Success
        && data && items == 1 && format == 32)
        pid = qint64(*reinterpret_cast<unsigned long *>(data));
    if (data)
        XFree(data);
    return pid;
}

} // namespace

QProcessEnvironment environment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TAVORA_APP_DIR"));
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    return env;
}

namespace {

// Runs the action on every viewable top-level window of the process on the display, in stacking
// order, with the window's attributes.
void forEachShownWindowOf(qint64 pid, const std::function<void(Display *, Window, const XWindowAttributes &)> &action)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = DefaultRootWindow(display);
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable
                && windowPid(display, children[i], pidAtom) == pid)
                action(display, children[i], attributes);
        }
        if (children)
            XFree(children);
    }
    XFlush(display);
    XCloseDisplay(display);
}

} // namespace

QList<unsigned long> closeWindowsOf(qint64 pid, const QList<unsigned long> &skip)
{
    QList<unsigned long> asked;
    forEachShownWindowOf(pid, [&](Display *display, Window window, const XWindowAttributes &) {
        if (skip.contains(window))
            return;
        const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        asked.append(window);
    });
    return asked;
}

QList<QRect> shownWindowsOf(qint64 pid)
{
    QList<QRect> shown;
    forEachShownWindowOf(pid, [&](Display *, Window, const XWindowAttributes &attributes) {
        shown.append(QRect(attributes.x, attributes.y, attributes.width, attributes.height));
    });
    return shown;
}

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
        if (tipsIn(output).size() > closed.size()) {
            QList<unsigned long> asked;
            if (!testsupport::waitUntil([&] { return !(asked = closeWindowsOf(process.processId(), closed)).isEmpty(); }, 10000))
                break; // announced, never shown
            closed += asked;
            continue;
        }
        if (process.state() == QProcess::NotRunning)
            break;
        process.waitForReadyRead(50);
    }
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(100)) {
        process.kill();
        process.waitForFinished(5000);
    } else {
        outcome.finished = true;
        outcome.status = process.exitStatus();
        // An exit code of -1 arrives as 255.
        outcome.exitCode = process.exitCode() > 127 ? process.exitCode() - 256 : process.exitCode();
    }
    output += process.readAll();
    outcome.tips = tipsIn(output);
    outcome.output = QString::fromLocal8Bit(output);
    return outcome;
}

} // namespace programrun
