/*
 * Places the main window on a screen, works out the rectangle to record, tests points against the
 * window and recording area, and converts points to and from a common scale. The screenrules
 * functions calculate from their arguments alone. The functions after them fetch the window, the
 * screens and the class state anew at each call, so their answers follow changes in those.
 */
#include <common/screens.h>

#include <common/imainwindowrect.h>

#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace corekit {

namespace {

// Full length of either axis on the common scale: in an area 1920 wide, x = 480 becomes 480 *
// 10000 / 1920 = 2500.
const double Scale = 10000.0;
// Pixels that do not count at the right and bottom of the second screen. QRect::right() is the
// last column, so on a screen with columns 1920 to 3839 the last x that counts is 3833.
const int EdgeBand = 5;

QList<QRect> screenGeometries()
{
    QList<QRect> geometries;
    for (const QScreen *screen : QGuiApplication::screens())
        geometries.append(screen->geometry());
    return geometries;
}

QWidget *mainWindow()
{
    return DataSingleton::Instance()->m_pTopWidget;
}

} // namespace

namespace screenrules {

// Leaves out a border of one pixel: in a frame 100 wide, offsets 1 to 98 are inside. An empty
// frame holds no point.
bool insideWindow(const QPoint &point, const QRect &frame)
{
    const QPoint offset = point - frame.topLeft();
    return offset.x() >= 1 && offset.x() < frame.width() - 1 && offset.y() > 0 && offset.y() < frame.height() - 1;
}

// Modes other than window and full set no limit. In full mode a point on the second screen counts,
// and so does one in the main window.
bool insideRecordingArea(const QPoint &point, int recordingMode, const QList<QRect> &screens, const QRect &mainFrame)
{
    if (recordingMode != GlobalEnum::RecordingWindow && recordingMode != GlobalEnum::RecordingFull)
        return true;
    if (recordingMode == GlobalEnum::RecordingFull && screens.size() > 1) {
        const QRect second = screens.at(1);
        if (point.x() >= second.left() && point.x() < second.right() - EdgeBand && point.y() >= second.top()
            && point.y() < second.bottom() - EdgeBand)
            return true;
    }
    return insideWindow(point, mainFrame);
}

QPointF scalePoint(const QPointF &point, bool toScale, bool openClass, const QSize &mainWindowSize, const QRect &pptRect)
{
    // An open class measures from the window's own corner, other classes from the corner of
    // pptRect. With left 100 and width 800, x = 300 gives 200 * 10000 / 800 = 2500, and 2500 gives
    // 200 + 100 = 300 on the way back.
    const QRect area = openClass ? QRect(QPoint(0, 0), mainWindowSize) : pptRect;
    if (area.width() <= 0 || area.height() <= 0)
        return QPointF(); // no reference area: no scale to convert with
    const double width = area.width();
    const double height = area.height();
    if (openClass) {
        if (toScale)
            return QPointF(point.x() * Scale / width, point.y() * Scale / height);
        return QPointF(point.x() * width / Scale, point.y() * height / Scale);
    }
    if (toScale) {
        const double dx = std::trunc(point.x() - area.left());
        const double dy = std::trunc(point.y() - area.top());
        return QPointF(dx * Scale / width, dy * Scale / height);
    }
    return QPointF(std::trunc(point.x() * width / Scale) + area.left(), std::trunc(point.y() * height / Scale) + area.top());
}

} // namespace screenrules

void selectScreenForRecording(bool secondScreen)
{
    if (!secondScreen)
        placeMainWindowOnScreen(0);
    else if (QGuiApplication::screens().size() > 1)
        placeMainWindowOnScreen(1);
}

void placeMainWindowOnScreen(int screenIndex)
{
    if (screenIndex < 0 || screenIndex > 1)
        return;
    const QScreen *screen = QGuiApplication::screens().value(screenIndex);
    QWidget *window = mainWindow();
    auto *placeable = dynamic_cast<IMainWindowRect *>(window);
    // Also reached when there is no such screen or no main window, since both then come out null.
    if (!screen || !placeable)
        return;
    // The first screen leaves free what the desktop reserves, such as a panel; the second is
    // filled whole.
    const QRect rect = screenIndex == 1 ? screen->geometry() : screen->availableGeometry();
    placeable->setWindowRect(rect);
    window->move(rect.topLeft());
}

// Returns null for full recording with more than one screen, so test the result. Otherwise it is a
// new rectangle that the caller owns, measured from the window's own corner.
QRect *calcRecordingRect()
{
    if (DataSingleton::Instance()->getClassRecordingMode() == GlobalEnum::RecordingFull
        && QGuiApplication::screens().size() > 1)
        return nullptr;
    const QWidget *window = mainWindow();
    return new QRect(0, 0, window ? window->width() : 0, window ? window->height() : 0);
}

bool isPointInMainWindow(const QPoint &point)
{
    const QWidget *window = mainWindow();
    return window && screenrules::insideWindow(point, window->frameGeometry());
}

bool isPointInRecordingArea(const QPoint &point)
{
    const QList<QRect> screens = screenGeometries();
    if (screens.isEmpty())
        return false;
    const QWidget *window = mainWindow();
    return screenrules::insideRecordingArea(point, DataSingleton::Instance()->getClassRecordingMode(), screens,
                                            window ? window->frameGeometry() : QRect());
}

QPointF convertPointScale(const QPointF &point, bool toScale)
{
    const QWidget *window = mainWindow();
    const DataSingleton *data = DataSingleton::Instance();
    return screenrules::scalePoint(point, toScale, data->getClassType() == GlobalEnum::ClassTypeOpen,
                                   window ? window->size() : QSize(), data->getPPTRect());
}

} // namespace corekit
