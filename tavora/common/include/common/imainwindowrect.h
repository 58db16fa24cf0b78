// What the shared placement helpers need of the main window, without knowing its class.
#pragma once

class QRect;

class IMainWindowRect
{
public:
    virtual ~IMainWindowRect() = default;
    // Gives the window its rectangle and lays its panels out anew.
    virtual void setWindowRect(const QRect &rect) = 0;
};
