// Screens and points of the class recording: where the main window goes, which points lie in the
// recorded area, and the scale in which points travel between the class's clients.
#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

namespace corekit {

// With the second-screen flag the main window goes onto screen 1 when there is one (else it
// stays); without it, onto screen 0.
void selectScreenForRecording(bool secondScreen);
// Screen 1: its full geometry; screen 0: its available geometry. Any other index, a missing
// screen or a main window that is no IMainWindowRect changes nothing.
void placeMainWindowOnScreen(int screenIndex);
// The recorded rectangle at (0, 0) with the main window's size, owned by the caller; null when
// the class is recorded on a second screen of a desktop with several.
QRect *calcRecordingRect();
bool isPointInRecordingArea(const QPoint &point);
bool isPointInMainWindow(const QPoint &point);
// Pixels to ten-thousandths of the reference area (toScale) or back: the main window from its
// origin in the open class, the courseware rectangle otherwise.
QPointF convertPointScale(const QPointF &point, bool toScale);

// The rules above on given geometries, for the callers above and for tests.
namespace screenrules {

// Inside the frame, measured from its origin: 1 <= x - left < width - 1 and 0 < y - top < height - 1.
bool insideWindow(const QPoint &point, const QRect &frame);
// By the recording mode: modes 1 and 2 on one screen, the main window; mode 2 on several screens,
// screen 1 without a 5-pixel band at its right and bottom edges, else the main window; other modes, anywhere.
bool insideRecordingArea(const QPoint &point, int recordingMode, const QList<QRect> &screens, const QRect &mainFrame);
QPointF scalePoint(const QPointF &point, bool toScale, bool openClass, const QSize &mainWindowSize, const QRect &pptRect);

} // namespace screenrules

} // namespace corekit
