// Shared helpers of the widget tests: mouse events, pixel probes and a counting pixmap (waits: testsupport).
#pragma once

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

#include <testsupport/waituntil.h>

#include <functional>

class QWidget;

namespace widgetsupport {

// Sends a mouse event at a position of the widget; the global position follows from it
// unless one is given.
void mouse(QWidget *widget, int type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pos);
void mouseAt(QWidget *widget, int type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pos,
             QPoint globalPos);
// A left press and release on the widget's centre.
void click(QWidget *widget);
void enter(QWidget *widget);
void leave(QWidget *widget);

QPixmap solid(int width, int height, const QColor &color);
// A file of a solid colour in the test's temporary folder; returns its path.
QString solidFile(const QString &name, int width, int height, const QColor &color);

// The bounding box of the pixels that match, or a null rectangle.
QRect inkBox(const QImage &image, const std::function<bool(QColor)> &match, const QRect &area = QRect());
bool isWhitish(QColor c);

// The widget rendered with its children; translucent parts stay transparent.
QImage render(QWidget *widget);

// Counts the live instances, so that ownership can be checked.
class CountingPixmap : public QPixmap
{
public:
    explicit CountingPixmap(const QColor &color = Qt::red, int size = 10);
    ~CountingPixmap() override;
    static int alive;
};

} // namespace widgetsupport
