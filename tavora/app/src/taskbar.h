// The desktop's taskbar as the shell's application-bar messages see it: whether it exists, and
// its auto-hide state. The Linux desktops have no such bar to ask: there the taskbar is absent.
#pragma once

class Taskbar
{
public:
    // The states of the application-bar messages.
    enum State {
        AutoHide = 1,    // ABS_AUTOHIDE
        AlwaysOnTop = 2, // ABS_ALWAYSONTOP
    };

    virtual ~Taskbar() = default;

    // The taskbar window ("Shell_TrayWnd") exists.
    virtual bool exists() const = 0;
    // ABM_GETSTATE.
    virtual int state() const = 0;
    // ABM_SETSTATE.
    virtual void setState(int state) = 0;

    // This desktop's taskbar: absent here.
    static Taskbar &system();
};
