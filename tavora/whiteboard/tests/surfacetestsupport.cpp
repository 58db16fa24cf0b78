// The drawing surface's test helpers.
#include "surfacetestsupport.h"


#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

namespace surfacetest {

// The images get their size before the surface is shown. A surface that is not exposed in time
// fails the test through EXPECT, but is still returned.
std::unique_ptr<ImageArea> shownSurface(int width, int height)
{
    auto surface = std::make_unique<ImageArea>();
    surface->resizeImages(width, height);
    surface->move(20, 20);
    surface->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(surface.get()));
    return surface;
}

namespace {

// The window of the surface, shown on its own or inside another widget, and a surface position
// in that window.
QWindow *windowOf(const ImageArea &surface)
{
    // The handle exists once the top-level widget has its native window, so the surface has to be
    // shown before any input is sent.
    return surface.window()->windowHandle();
}

QPoint inWindow(const ImageArea &surface, QPoint at)
{
    return surface.mapTo(surface.window(), at);
}

} // namespace

void press(ImageArea &surface, QPoint at, Qt::MouseButton button)
{
    QTest::mousePress(windowOf(surface), button, Qt::NoModifier, inWindow(surface, at));
}

void move(ImageArea &surface, QPoint to)
{
    QTest::mouseMove(windowOf(surface), inWindow(surface, to));
}

void release(ImageArea &surface, QPoint at, Qt::MouseButton button)
{
    QTest::mouseRelease(windowOf(surface), button, Qt::NoModifier, inWindow(surface, at));
}

// The path needs at least one point. A single point gives a press and a release with no move
// between them.
void drag(ImageArea &surface, const QVector<QPoint> &path, Qt::MouseButton button)
{
    press(surface, path.first(), button);
    // Starts at 1 because the press has already used the first point.
    for (int i = 1; i < path.size(); ++i)
        move(surface, path.at(i));
    release(surface, path.last(), button);
}

void click(ImageArea &surface, QPoint at, Qt::MouseButton button)
{
    press(surface, at, button);
    release(surface, at, button);
}

// Adds the surface's offset in the window and keeps the fraction for the local position, while the
// global one is rounded. With the surface at (30, 40) in its window, (10.5, 5.25) becomes local
// (40.5, 45.25), and the global position is mapped from (41, 45).
void pen(ImageArea &surface, QPointF at, qreal pressure, Qt::MouseButtons buttons, QTabletEvent::PointerType pointer)
{
    QWindow *window = windowOf(surface);
    const QPointF local = at + QPointF(inWindow(surface, QPoint(0, 0)));
    QWindowSystemInterface::handleTabletEvent(window, local, window->mapToGlobal(local.toPoint()), QTabletEvent::Stylus,
                                              pointer, buttons, pressure, 0, 0, 0, 0, 0, 1);
    // Handling an event may just queue it; the flush delivers it before the call returns, so a
    // test can check the result on the next line.
    QWindowSystemInterface::flushWindowSystemEvents();
}

void penStroke(ImageArea &surface, const QVector<QPointF> &path, qreal pressure)
{
    pen(surface, path.first(), pressure, Qt::LeftButton);
    for (int i = 1; i < path.size(); ++i)
        pen(surface, path.at(i), pressure, Qt::LeftButton);
    // Lifts the pen where it last was. The pressure stays as given; the missing button is what
    // ends the stroke.
    pen(surface, path.last(), pressure, Qt::NoButton);
}

// Takes ownership of each emitted element, so no other receiver may delete it. The connection ends
// with the surface, not with this object, which must therefore still exist whenever the surface
// emits.
Elements::Elements(ImageArea &surface)
{
    QObject::connect(&surface, &ImageArea::sig_sendDescribe, &surface,
                     [this](board_struct *element) { m_elements.emplace_back(element); });
}

// Passes ownership to the caller and lowers count() by one; null when nothing is left.
std::unique_ptr<board_struct> Elements::takeLast()
{
    if (m_elements.empty())
        return nullptr;
    std::unique_ptr<board_struct> last = std::move(m_elements.back());
    m_elements.pop_back();
    return last;
}

std::unique_ptr<device_struct> deviceElement(int kind, const QVector<QPointF> &points, double lineWidth, QColor color,
                                             int width, int height)
{
    auto element = std::make_unique<device_struct>();
    element->type = kind;
    element->color = color;
    element->line_width = lineWidth;
    element->width = width;
    element->height = height;
    for (const QPointF &point : points) {
        PenPoint sample;
        sample.x = point.x();
        sample.y = point.y();
        // The sample's pressure field is filled with the line width, the same for each point.
        sample.pressure = float(lineWidth);
        element->points.append(sample);
    }
    return element;
}

// Smallest rectangle around the matching pixels, or an empty one if there are none. Pixels at (3,
// 4) and (10, 6) give (3, 4) with a size of 8 x 3. The rows are read as QRgb, so the image must
// have 32 bits per pixel with alpha on top.
QRect inkBox(const QImage &image, int alphaAbove)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) > alphaAbove)
                box = box.united(QRect(x, y, 1, 1));
        }
    }
    return box;
}

int inkCount(const QImage &image, const QRect &within, int alphaAbove)
{
    int count = 0;
    // Clipping keeps the row reads inside the image. A rectangle fully outside it becomes empty,
    // the loops do not run and the count is 0.
    const QRect area = within.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            count += qAlpha(line[x]) > alphaAbove ? 1 : 0;
    }
    return count;
}

int inkCount(const QImage &image, int alphaAbove)
{
    return inkCount(image, image.rect(), alphaAbove);
}

int alphaAt(const QImage &image, QPoint at)
{
    // -1 marks a point outside the image, apart from the 0 of a transparent pixel.
    return image.valid(at) ? qAlpha(image.pixel(at)) : -1;
}

int countWhere(const QImage &image, const std::function<bool(const QColor &)> &matches)
{
    int count = 0;
    // Reads through pixelColor, which copes with image formats that the QRgb row reads of inkCount
    // do not.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += matches(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

bool isBlank(const QImage &image)
{
    return inkCount(image) == 0;
}

QImage filledLayer(const ImageArea &surface, QColor color)
{
    // Sized from the board image, so the layer matches the surface pixel for pixel.
    QImage layer(surface.getImage().size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(color);
    return layer;
}

} // namespace surfacetest
