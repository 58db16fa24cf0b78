// The records and numbers of the operating system's pointer input for pens, by their published
// names, and what the pen path calls besides the pointer functions: the cursor position and input
// injection. Linux has no pointer input: the library "user32" is not found beside the programs,
// and only a substitute installed with ProgramLibrary supplies it.
#pragma once

#include <tablet/messagewindow.h>

#include <cstdint>

using HANDLE = void *;
using UINT32 = std::uint32_t;
using INT32 = std::int32_t;

struct POINT
{
    LONG x = 0;
    LONG y = 0;
};

struct RECT
{
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

// A system message, as a native event filter of the type "windows_generic_MSG" receives it.
struct MSG
{
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

constexpr UINT WM_POINTERUPDATE = 0x245;
constexpr UINT WM_POINTERDOWN = 0x246;
constexpr UINT WM_POINTERUP = 0x247;
constexpr UINT WM_POINTERENTER = 0x249;
constexpr UINT WM_POINTERLEAVE = 0x24A;
constexpr UINT WM_POINTERCAPTURECHANGED = 0x24C;
constexpr UINT WM_TABLET_QUERYSYSTEMGESTURESTATUS = 0x2CC;

enum POINTER_INPUT_TYPE : DWORD { PT_POINTER = 1, PT_TOUCH = 2, PT_PEN = 3, PT_MOUSE = 4, PT_TOUCHPAD = 5 };

enum POINTER_BUTTON_CHANGE_TYPE : int {
    POINTER_CHANGE_NONE = 0,
    POINTER_CHANGE_FIRSTBUTTON_DOWN = 1,
    POINTER_CHANGE_FIRSTBUTTON_UP = 2,
    POINTER_CHANGE_SECONDBUTTON_DOWN = 3,
    POINTER_CHANGE_SECONDBUTTON_UP = 4,
};

constexpr UINT32 POINTER_FLAG_PRIMARY = 0x2000;
constexpr UINT32 POINTER_FLAG_FIRSTBUTTON = 0x10;
constexpr UINT32 POINTER_FLAG_SECONDBUTTON = 0x20;
constexpr UINT32 PEN_FLAG_INVERTED = 0x2;
constexpr UINT32 PEN_MASK_PRESSURE = 0x1;
constexpr UINT32 PEN_MASK_ROTATION = 0x2;
constexpr UINT32 PEN_MASK_TILT_X = 0x4;
constexpr UINT32 PEN_MASK_TILT_Y = 0x8;

struct POINTER_INFO
{
    POINTER_INPUT_TYPE pointerType = PT_POINTER;
    UINT32 pointerId = 0;
    UINT32 frameId = 0;
    UINT32 pointerFlags = 0;
    HANDLE sourceDevice = nullptr;
    HWND hwndTarget = nullptr;
    POINT ptPixelLocation;
    POINT ptHimetricLocation;
    POINT ptPixelLocationRaw;
    POINT ptHimetricLocationRaw;
    DWORD dwTime = 0;
    UINT32 historyCount = 0;
    INT32 InputData = 0;
    DWORD dwKeyStates = 0;
    std::uint64_t PerformanceCount = 0;
    POINTER_BUTTON_CHANGE_TYPE ButtonChangeType = POINTER_CHANGE_NONE;
};

struct POINTER_PEN_INFO
{
    POINTER_INFO pointerInfo;
    UINT32 penFlags = 0;
    UINT32 penMask = 0;
    UINT32 pressure = 0;
    UINT32 rotation = 0;
    INT32 tiltX = 0;
    INT32 tiltY = 0;
};

struct POINTER_DEVICE_INFO
{
    DWORD displayOrientation = 0;
    HANDLE device = nullptr;
    DWORD pointerDeviceType = 0;
    HANDLE monitor = nullptr;
    UINT32 startingCursorId = 0;
    std::uint16_t maxActiveContacts = 0;
    WCHAR productString[520] = {};
};

constexpr DWORD INPUT_MOUSE = 0;
constexpr DWORD MOUSEEVENTF_LEFTDOWN = 0x2;
constexpr DWORD MOUSEEVENTF_LEFTUP = 0x4;
constexpr DWORD MOUSEEVENTF_RIGHTDOWN = 0x8;
constexpr DWORD MOUSEEVENTF_RIGHTUP = 0x10;

struct MOUSEINPUT
{
    LONG dx = 0;
    LONG dy = 0;
    DWORD mouseData = 0;
    DWORD dwFlags = 0;
    DWORD time = 0;
    std::uintptr_t dwExtraInfo = 0;
};

struct INPUT
{
    DWORD type = INPUT_MOUSE;
    MOUSEINPUT mi;
};

extern "C" {
using PtrGetPointerType = BOOL (*)(UINT32 pointerId, POINTER_INPUT_TYPE *type);
using PtrGetPointerPenInfo = BOOL (*)(UINT32 pointerId, POINTER_PEN_INFO *info);
using PtrGetPointerPenInfoHistory = BOOL (*)(UINT32 pointerId, UINT32 *count, POINTER_PEN_INFO *info);
using PtrGetPointerDevice = BOOL (*)(HANDLE device, POINTER_DEVICE_INFO *info);
using PtrGetPointerDeviceRects = BOOL (*)(HANDLE device, RECT *deviceRect, RECT *displayRect);
using PtrSetCursorPos = BOOL (*)(int x, int y);
using PtrSendInput = UINT (*)(UINT count, INPUT *inputs, int size);
}

constexpr DWORD ERROR_CALL_NOT_IMPLEMENTED = 120;

// Moves the system cursor (on Linux QCursor::setPos), unless a substitute "user32" is installed
// that has "SetCursorPos", which then takes the call.
BOOL SetCursorPos(int x, int y);
// Injects input. The window system takes no injected pen-mouse input here: 0 with the last error
// ERROR_CALL_NOT_IMPLEMENTED, unless a substitute "user32" that has "SendInput" takes the call.
UINT SendInput(UINT count, INPUT *inputs, int size);
