// Programs run as processes by tests, and their windows closed through the window system as a
// user would close them.
#pragma once

#include <QPoint>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QStringList>

namespace programrun {

struct Outcome
{
    bool finished = false;
    QProcess::ExitStatus status = QProcess::NormalExit;
    int exitCode = 0; // as the program returned it (-1, not 255)
    QStringList tips; // the texts of the message boxes it showed, in order
    QString output;   // everything it wrote
};

// The environment of the programs under test: the test's own, without an application folder
// named (each uses its own folder), with the browser engine's sandbox off.
QProcessEnvironment environment();

// Runs the program with the arguments until it ends (at most timeoutMs). Every message box it
// shows (a "<name>: tips: <text>" line on its output, "\n" in the text for a line break) is closed
// through the window system once it is on the screen.
Outcome run(const QString &program, const QStringList &arguments, int timeoutMs = 60000,
            const QProcessEnvironment &env = environment());

// Waits up to timeoutMs for a shown top-level window of the process whose role (WM_WINDOW_ROLE)
// is the given one, then clicks at the point of it with the left button through the X server's
// test extension, as a user's pointer would; false when no such window showed.
bool clickWindowOf(qint64 pid, const QString &role, QPoint at, int timeoutMs = 30000);

// Sends the window manager's close request (WM_DELETE_WINDOW) to every shown top-level window of
// the process on the display that is not among those to skip; the windows asked.
QList<unsigned long> closeWindowsOf(qint64 pid, const QList<unsigned long> &skip = {});

// The geometries of the process's shown top-level windows on the display, in stacking order
// (without a window manager, where the program placed them).
QList<QRect> shownWindowsOf(qint64 pid);

} // namespace programrun
