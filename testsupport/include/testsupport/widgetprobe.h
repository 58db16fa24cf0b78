// Widget tests' hands and eyes: a shown window to hold widgets, clicks and pointer moves through
// the window system, and pixel reads of what a widget paints.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace widgetprobe {

// A frameless top-level window on a plain ground, shown and exposed at the screen's top-left
// corner, with the pointer on it; the widgets under test are its children, as they are the main
// window's in the program.
class Window : public QWidget
{
public:
    explicit Window(QSize size = QSize(400, 300), const QColor &ground = QColor(0x9a, 0xa6, 0xb0));
};

// A click at a point of a widget, delivered to its window through the window system, so that the
// pointer's move, press, release and held buttons are real (the widget must be shown).
void click(QWidget *widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton);
// Moves the pointer onto a point of the widget (enter and hover events follow).
void hover(QWidget *widget, QPoint pos);
// Moves the display's own pointer onto a point of the widget through the X server, which then
// sends the crossings of native windows (a web view's, and the windows around it) that QTest's
// moves cannot make. False when the display cannot be reached or the move was not seen in time.
bool movePointer(QWidget *widget, QPoint pos);
// A left-button drag through the window system: a press at `from` of the widget, moves in steps
// by `by` (in the window, which the widget may move in), a release there.
void drag(QWidget *widget, QPoint from, QPoint by, int steps = 8);

// The widget as it is on screen, with its children, after pending paints.
QImage shot(QWidget *widget);

// Colours within a few steps of each other in every channel (antialiasing, blending).
bool near(const QColor &a, const QColor &b, int tolerance = 6);

// Pixels of the image inside the rectangle that are near the colour.
int countNear(const QImage &image, const QRect &area, const QColor &color, int tolerance = 6);

// Runs the action on the first shown top-level widget of the class, once, from the event loop of
// whoever waits for it (a dialog's exec); a test failure when none shows within the time.
void whenShown(const char *className, std::function<void(QWidget *)> action, int timeoutMs = 10000);

// The object names of the parent's children of type T that are visible in it, top to bottom
// (a bar's buttons as the user sees them).
template <class T>
QStringList shownTopToBottom(QWidget *parent)
{
    QList<T *> shown;
    for (T *child : parent->findChildren<T *>()) {
        if (child->isVisibleTo(parent))
            shown.append(child);
    }
    std::sort(shown.begin(), shown.end(), [parent](T *a, T *b) {
        return a->mapTo(parent, QPoint(0, 0)).y() < b->mapTo(parent, QPoint(0, 0)).y();
    });
    QStringList names;
    for (T *child : shown)
        names.append(child->objectName());
    return names;
}

} // namespace widgetprobe
