// Message-only windows: a class table by name and windows that carry their procedure.
#include <tablet/messagewindow.h>

#include <QHash>
#include <QString>

namespace {

// Kept per thread, so a failure on one thread does not change what GetLastError() gives on
// another.
thread_local DWORD t_lastError = 0;

QHash<QString, WNDPROC> &windowClasses()
{
    static QHash<QString, WNDPROC> table;
    return table;
}

QString textOf(const WCHAR *text)
{
    return text ? QString::fromUtf16(text) : QString();
}

} // namespace

ATOM RegisterClassExW(const WNDCLASSEXW *windowClass)
{
    static ATOM nextAtom = 0xC000;
    // A null class and a null name both end up as an empty name, so the next check returns before
    // it would read a null windowClass.
    const QString name = windowClass ? textOf(windowClass->lpszClassName) : QString();
    if (name.isEmpty() || !windowClass->lpfnWndProc) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return 0;
    }
    if (windowClasses().contains(name)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    windowClasses().insert(name, windowClass->lpfnWndProc);
    return nextAtom++;
}

HWND CreateWindowExW(DWORD, const WCHAR *className, const WCHAR *, DWORD, int, int, int, int, HWND parent, void *,
                     HINSTANCE, void *)
{
    // An unknown or null class name yields a null procedure here, which then fails the same check
    // as a parent other than HWND_MESSAGE.
    const WNDPROC procedure = windowClasses().value(textOf(className));
    if (!procedure || parent != HWND_MESSAGE) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    auto *window = new MessageWindow;
    // The window holds its own copy of the procedure pointer and needs no further lookup in the
    // class table.
    window->procedure = procedure;
    return window;
}

BOOL DestroyWindow(HWND window)
{
    if (!window || window == HWND_MESSAGE)
        return 0;
    delete window;
    return 1;
}

LRESULT DefWindowProcW(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

HINSTANCE GetModuleHandleW(const WCHAR *)
{
    // The program's own module; nothing here reads it.
    static int program;
    return &program;
}

HBRUSH GetSysColorBrush(int index)
{
    // Only the addresses matter, as distinct handles: index 30 is the last valid one, while -1 and
    // 31 give null.
    static int brushes[31];
    return index >= 0 && index < 31 ? &brushes[index] : nullptr;
}

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD error)
{
    t_lastError = error;
}
