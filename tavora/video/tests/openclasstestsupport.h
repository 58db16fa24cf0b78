// Helpers of the open-class window tests: the process's test cameras, what a camera preview
// shows and how its filter is set, and hands-up pages.
#pragma once

#include <wirelink/handsupuserinfo.h>
#include <wirelink/publicclassqueryhandsupuserlist.h>

#include <QColor>
#include <QStringList>

class KXCameraView;
class QWidget;

namespace openclasstest {

// The camera list from now on: test cameras of these ids, each optionally "=<description>".
void useCameras(const QStringList &cameras);
// The ground colour of the test camera at this position of the list.
QColor groundOf(int position);
// Waits until most of the preview's picture is near the colour.
bool showsGround(KXCameraView *view, const QColor &ground, int timeoutMs = 20000);
// The beauty filter's step and brightness as the last paint used them (beauty on).
struct Filter
{
    float step = 0;
    float brightness = 0;
};
Filter filterOf(KXCameraView *view);

// Waits until a top-level window is exposed and makes the pointer known to it, so that synthetic
// moves bring enter events (see widgetprobe::Window).
void exposeWithPointer(QWidget *window);
// The pointer leaves the window, as the window system tells it.
void leave(QWidget *window);

// Students "3001", "3002" ... named "Student <n>", each on stage n % 3 times, without avatars.
PublicClassQueryHandsUpUserList page(int firstNumber, int count, int total);

} // namespace openclasstest
