// What the drawing surface's tests share: a surface on screen, mouse and pen input delivered
// through Qt's window-system interface (as the platform delivers it), the elements a surface
// emits, and probes of the layers' pixels. The program's resource files are registered by
// testsupport_resources, the gallery's pictures written by testsupport_widgets.
#pragma once

#include <whiteboard/imagearea.h>

#include <wirelink/board_struct.h>
#include <wirelink/device_struct.h>
#include <wirelink/text_struct.h>

#include <testsupport/inivalue.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QTabletEvent>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

namespace surfacetest {

// The ini file's key for the scope of the object; a surface reads its keys when it is made.
using testsupport::IniValue;

// A surface of w x h shown as a window of its own and exposed, so that input reaches it through
// the window system.
std::unique_ptr<ImageArea> shownSurface(int width = 800, int height = 600);

// Mouse input at surface positions through the window system: presses and releases change the
// held buttons, moves carry them.
void press(ImageArea &surface, QPoint at, Qt::MouseButton button = Qt::LeftButton);
void move(ImageArea &surface, QPoint to);
void release(ImageArea &surface, QPoint at, Qt::MouseButton button = Qt::LeftButton);
// Press at the first point, move through the others, release at the last.
void drag(ImageArea &surface, const QVector<QPoint> &path, Qt::MouseButton button = Qt::LeftButton);
void click(ImageArea &surface, QPoint at, Qt::MouseButton button = Qt::LeftButton);

// One pen event at a sub-pixel surface position: buttons held after the event (the tip is the
// left button; none lifts the pen). Press, move or release follows from the change of buttons,
// as on a tablet. Delivered at once.
void pen(ImageArea &surface, QPointF at, qreal pressure, Qt::MouseButtons buttons,
         QTabletEvent::PointerType pointer = QTabletEvent::Pen);
// A pen stroke: down at the first point, through the others, up at the last.
void penStroke(ImageArea &surface, const QVector<QPointF> &path, qreal pressure);

// The elements a surface emits, owned here.
class Elements
{
public:
    explicit Elements(ImageArea &surface);
    int count() const { return int(m_elements.size()); }
    const board_struct *at(int i) const { return m_elements.at(size_t(i)).get(); }
    const device_struct *device(int i) const { return dynamic_cast<const device_struct *>(at(i)); }
    const text_struct *text(int i) const { return dynamic_cast<const text_struct *>(at(i)); }
    const device_struct *lastDevice() const { return m_elements.empty() ? nullptr : device(count() - 1); }
    // Takes the last element out, for drawing it elsewhere.
    std::unique_ptr<board_struct> takeLast();

private:
    std::vector<std::unique_ptr<board_struct>> m_elements;
};

// A device element of the kind, colour and points, drawn on a surface of w x h.
std::unique_ptr<device_struct> deviceElement(int kind, const QVector<QPointF> &points, double lineWidth = 2,
                                             QColor color = QColor(20, 90, 200), int width = 800, int height = 600);

// Pixels whose alpha exceeds the threshold.
QRect inkBox(const QImage &image, int alphaAbove = 0);
int inkCount(const QImage &image, int alphaAbove = 0);
int inkCount(const QImage &image, const QRect &within, int alphaAbove = 0);
int alphaAt(const QImage &image, QPoint at);
// Pixels matching the predicate.
int countWhere(const QImage &image, const std::function<bool(const QColor &)> &matches);
// The image with every pixel transparent.
bool isBlank(const QImage &image);

// An opaque layer of the colour, the size of the surface's board image.
QImage filledLayer(const ImageArea &surface, QColor color = QColor(30, 30, 30));

} // namespace surfacetest
