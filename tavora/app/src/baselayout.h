// The base of the class-type layouts: areas computed once from the window, views placed by module id.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

class QPaintDevice;
class QWidget;

namespace kxmoduleview {
class IModuleView;
}

// Every layout reads the main window's module-view table and size (mainwindowstate.h) and
// places, for each id it knows, the view added last under it; ids it does not know are left
// where they are.
class BaseLayout : public QObject
{
    Q_OBJECT

public:
    explicit BaseLayout(QObject *parent = nullptr) : QObject(parent) {}

    // Places every known view.
    virtual void relayout() = 0;
    // Computes the areas from the window size and the window rectangle and stores the
    // screen-recording rectangle; called once, right after the layout is made.
    virtual void setLayoutRect(QRect windowRect) = 0;
    // The main window's resize and paint events; no layout draws or re-computes anything.
    virtual void resizeLayout(QPaintDevice *) {}
    virtual void paintLayout(QPaintDevice *) {}

protected:
    enum class Raise { No, Yes };

    static kxmoduleview::IModuleView *viewOf(int moduleId);
    // The widget of the id's view; null when there is none or it is no widget.
    static QWidget *widgetOf(int moduleId);
    static QSize viewSize(int moduleId);

    // The id's view, if any, is given the rectangle (a point: width and height 0).
    static void place(int moduleId, const QRect &rect, Raise raise = Raise::No);
    static void place(int moduleId, const QPoint &pos, Raise raise = Raise::No);
    // Raises the id's view, if it is a widget.
    static void raise(int moduleId);
    // The class title's rectangle, which the login stores with the title.
    static QRect titleRect();
    // The views around the 4:3 board of types 1 and 3, alike in both: thumbnails (29) and their
    // toggle (41), the go-to-page bar (6), the board switch (4), the class-begin view (17) and
    // the recording time beside the title (18), in this order.
    static void placeAroundBoard(const QRect &board);
};
