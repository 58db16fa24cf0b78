// Helpers of the tile tests.
#include "tiletestsupport.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace tiletest {

void drag(QWidget *widget, QPoint from, QPoint by)
{
    // The pointer moves on the screen; the widget may move under it.
    const QPoint start = widget->mapToGlobal(from);
    const auto send = [widget](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, widget->mapFromGlobal(global), global, button, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    constexpr int Steps = 4;
    for (int i = 1; i <= Steps; ++i)
        send(QEvent::MouseMove, start + by * i / Steps, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, start + by, Qt::LeftButton, Qt::NoButton);
}

QString tooltipOf(QWidget *widget)
{
    QToolTip::hideText();
    const QPoint local(widget->width() / 2, widget->height() / 2);
    QHelpEvent event(QEvent::ToolTip, local, widget->mapToGlobal(local));
    QApplication::sendEvent(widget, &event); // shown at once, or not at all
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace tiletest
