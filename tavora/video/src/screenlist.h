// The desktop's screens as the open class's second-screen checks and its screen sharing see them.
#pragma once

#include <QList>
#include <QRect>

#include <functional>

struct ScreenList
{
    QList<QRect> geometries; // in the desktop's index order
    int primary = -1;        // the primary screen's index; -1 when there is none

    // The screens of this desktop (QGuiApplication's list and its primary screen).
    static ScreenList desktop();
};

// Where a mediator reads the screens from; tests hand in screens of their own.
using ScreenSource = std::function<ScreenList()>;
