// The corner grip's cursor.
#include "resizewidget.h"

// Shows the diagonal resize cursor when the mouse enters the label and the arrow when it leaves,
// both only while m_enabled is set.
ResizeWidget::ResizeWidget(QWidget *parent)
    : QLabel(parent)
{
    resize(15, 15);
    setMouseTracking(true);
}

ResizeWidget::~ResizeWidget() = default;

void ResizeWidget::setResizeEnabled(bool enabled)
{
    m_enabled = enabled;
}

void ResizeWidget::enterEvent(QEvent *)
{
    if (m_enabled)
        setCursor(Qt::SizeFDiagCursor);
}

void ResizeWidget::leaveEvent(QEvent *)
{
    if (m_enabled)
        setCursor(Qt::ArrowCursor);
}
