// The pen in use: its window and device, the widget that holds it and the capture flags.
#pragma once

#include <tablet/pointerinput.h>

#include <QPointer>
#include <QWidget>

struct PenPointerState
{
    HWND hwnd = nullptr;
    HANDLE deviceHandle = nullptr;
    QPointer<QWidget> activeWidget;
    double oneOverDpr = 1.0;
    bool isCaptured = false;
    bool isIgnoringCapture = false;
    bool widgetAcceptsPenEvent = false;
};
