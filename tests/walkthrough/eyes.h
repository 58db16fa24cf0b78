// The walkthrough's hands and eyes: widgets found as a person finds them (shown, by kind), clicks
// and keys through the window system, what the screen shows, and script run in a web page.
#pragma once

#include <QImage>
#include <QJsonValue>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class ClickableLabel;
class QWebEnginePage;

namespace eyes {

// Waits for the condition while tavora's event loop runs; false when the time ran out. Every
// wait of the road is one of these, never a fixed sleep.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 20000);

// The widgets of the class (by the name moc knows, base classes included) that are on screen:
// visible, with every ancestor, and not empty.
QList<QWidget *> shown(const char *className);
QWidget *firstShown(const char *className);
template <class T>
T *firstShown(const char *className)
{
    for (QWidget *widget : shown(className)) {
        if (auto *typed = qobject_cast<T *>(widget))
            return typed;
    }
    return nullptr;
}
// The first one that also passes the test.
QWidget *firstShown(const char *className, const std::function<bool(QWidget *)> &test);

// The button inside the widget that shows the caption (case does not matter), or null.
ClickableLabel *captioned(QWidget *inside, const QString &caption);

// The shown button furthest right inside the widget (a bar's "next", a window's "close"), or null.
ClickableLabel *rightmostButton(QWidget *inside);

// The widget's place on the screen.
QRect onScreenRect(const QWidget *widget);
// What the screen shows now: the whole screen, a rectangle of it, or the widget's place.
QImage screen();
QImage screen(const QRect &global);
QImage screen(const QWidget *widget);

// Whether the screen shows the widget as it paints itself (its window mapped and painted).
bool painted(QWidget *widget, double share = 0.9);
// Whether the screen shows the window as it paints itself at that place (of the screen): what
// stood there (a closed pop-up) is painted over.
bool paintedOver(QWidget *window, const QRect &global);
// Waits until every shown window is on the screen as it paints itself (all but a few pixels:
// the videos move on meanwhile).
bool settled(int timeoutMs = 5000);

// Pixels of the two pictures (scaled to the first's size) alike within the tolerance in every
// channel, as a share of the pixels compared: all but those inside the left-out rectangles (in
// the first picture's pixels).
double alike(const QImage &shown, const QImage &expected, int tolerance = 48, const QList<QRect> &leftOut = {});
// The places on the screen of what floats over a picture: the shown widgets of the classes.
QList<QRect> placesOf(const QStringList &classNames);
// Pixels of the picture within the tolerance of the colour, as a share.
double shareNear(const QImage &picture, const QColor &colour, int tolerance = 40);
// The middle of the picture's pixels within the tolerance of the colour; (-1, -1) when there are
// fewer than a handful.
QPoint whereColour(const QImage &picture, const QColor &colour, int tolerance = 40);
// The share of points along the line from one point to another (of the picture) near which, within
// a few pixels, the picture shows the colour.
double alongLine(const QImage &picture, QPoint from, QPoint to, const QColor &colour, int tolerance = 40);
// Pixels that differ between two pictures of one size by more than the tolerance, as a share.
double changed(const QImage &before, const QImage &after, int tolerance = 24);

// A click of the left button at a point of the widget (its centre by default), through the
// window system: the pointer moves there, presses and releases.
void click(QWidget *widget, QPoint at);
void click(QWidget *widget);
// A drag with the left button through the window system from one point of the widget to another,
// at a hand's pace (the pencil draws a faster line thinner).
void drag(QWidget *widget, QPoint from, QPoint to, double pixelsPerSecond = 400);
// Keys typed into the window of the widget, which hands them to its focus widget.
void type(QWidget *widget, const QString &text);
void press(QWidget *widget, Qt::Key key);

// The browser engine's page whose address path holds the text; null when none has loaded it.
QWebEnginePage *page(const QString &pathPart);
// What the script (an expression) comes to, as JSON; undefined when the page did not answer in
// time.
QJsonValue evaluate(QWebEnginePage *page, const QString &expression, int timeoutMs = 10000);
// The rectangle of the page's first element of the selector, in page pixels; empty when none.
QRect elementRect(QWebEnginePage *page, const QString &selector);

// What a person would read off a widget tree: every shown widget's class, name, place and text,
// one a line (for a failed step's report).
QString describeShown();

} // namespace eyes
