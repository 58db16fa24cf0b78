// The hidden message window of the tablet input: a window that only receives messages. Its
// procedure runs on the thread that sends to it; on Linux nothing but the tablet layer sends.
#pragma once

#include <cstdint>

using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using BOOL = int;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using WCHAR = char16_t;
using ATOM = std::uint16_t;
using HINSTANCE = void *;
using HBRUSH = void *;

struct MessageWindow;
using HWND = MessageWindow *;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// A window's own record. The layer's libraries share it by this header, so any of them can
// deliver to a window that the program created.
struct MessageWindow
{
    WNDPROC procedure = nullptr;
};

struct WNDCLASSEXW
{
    UINT cbSize = 0;
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    void *hIcon = nullptr;
    void *hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    const WCHAR *lpszMenuName = nullptr;
    const WCHAR *lpszClassName = nullptr;
    void *hIconSm = nullptr;
};

// Parent of a message-only window.
inline HWND const HWND_MESSAGE = reinterpret_cast<HWND>(std::intptr_t(-3));
constexpr int CW_USEDEFAULT = int(0x80000000);
constexpr int COLOR_WINDOW = 5;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;

// Registers a window class by name; 0 (last error ERROR_CLASS_ALREADY_EXISTS) when the name is taken.
ATOM RegisterClassExW(const WNDCLASSEXW *windowClass);
// Creates a window of a registered class; only message-only windows exist here, so the
// parent must be HWND_MESSAGE. Null (with the last error) otherwise.
HWND CreateWindowExW(DWORD exStyle, const WCHAR *className, const WCHAR *windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, void *menu, HINSTANCE instance, void *parameter);
BOOL DestroyWindow(HWND window);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
HINSTANCE GetModuleHandleW(const WCHAR *moduleName);
HBRUSH GetSysColorBrush(int index);
DWORD GetLastError();
void SetLastError(DWORD error);

// Delivers a message to the window's procedure at once, on the calling thread.
inline LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return window && window->procedure ? window->procedure(window, message, wParam, lParam) : 0;
}
