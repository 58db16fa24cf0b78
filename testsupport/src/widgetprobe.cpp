// The widget tests' window, clicks and pixel reads.
#define QTEST_QPA_MOUSE_HANDLING // mouse events travel through the window, with the held buttons
#include <testsupport/widgetprobe.h>

#include <testsupport/waituntil.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPalette>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace widgetprobe {

Window::Window(QSize size, const QColor &ground)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setGeometry(QRect(QPoint(0, 0), size));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ground);
    setPalette(palette);
    setAutoFillBackground(true);
    show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    // Synthetic moves carry no window enter: until one move has reached a widget of this window,
    // Qt has no widget the pointer was last over and so sends the next one entered no enter
    // event. Two moves (the first may repeat the last position and be dropped) settle that.
    QTest::mouseMove(this, QPoint(1, 1));
    QTest::mouseMove(this, QPoint(2, 2));
}

void click(QWidget *widget, QPoint pos, Qt::MouseButton button)
{
    QWidget *window = widget->window();
    const QPoint at = widget->mapTo(window, pos);
    QTest::mouseMove(window, at);
    QTest::mouseClick(window, button, {}, at);
}

void hover(QWidget *widget, QPoint pos)
{
    QWidget *window = widget->window();
    QTest::mouseMove(window, widget->mapTo(window, pos));
    testsupport::waitUntil([] { return false; }, 30);
}

void drag(QWidget *widget, QPoint from, QPoint by, int steps)
{
    QWidget *window = widget->window();
    const QPoint start = widget->mapTo(window, from);
    QTest::mouseMove(window, start);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window, start + by * i / steps);
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + by);
}

QImage shot(QWidget *widget)
{
    testsupport::waitUntil([] { return false; }, 30);
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

int countNear(const QImage &image, const QRect &area, const QColor &color, int tolerance)
{
    int count = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (near(image.pixelColor(x, y), color, tolerance))
                ++count;
        }
    }
    return count;
}

void whenShown(const char *className, std::function<void(QWidget *)> action, int timeoutMs)
{
    auto *poll = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, className, action, timeoutMs] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->inherits(className)) {
                poll->stop();
                poll->deleteLater();
                delete clock;
                action(widget);
                return;
            }
        }
        if (clock->elapsed() > timeoutMs) {
            ADD_FAILURE() << "no " << className << " was shown";
            poll->stop();
            poll->deleteLater();
            delete clock;
        }
    });
    poll->start(20);
}

} // namespace widgetprobe
