/*
 * Lets the user drag a widget with the left button inside a limit rectangle. A press stores the
 * grip offset, each move calculates a bounded position, and moveTo() applies and signals it. The
 * limit starts as the area given by DataSingleton.
 */
#include <common/cmovelimitwidget.h>

#include <common/classmode.h>

#include <corekit/datasingleton.h>

#include <QMouseEvent>

CMoveLimitWidget::CMoveLimitWidget(QWidget *parent)
    : QWidget(parent)
{
    const DataSingleton *data = DataSingleton::Instance();
    m_limitRect = QRect(data->getPptPosition(), data->getPptSize());
}

void CMoveLimitWidget::setLimitRect(const QRect &rect)
{
    m_limitRect = rect;
}

// Applies the point as given; the limit is enforced in mouseMoveEvent() alone.
void CMoveLimitWidget::moveTo(const QPoint &point)
{
    move(point);
    emit signalWidgetMoved(point);
}

void CMoveLimitWidget::moveTo(int x, int y)
{
    moveTo(QPoint(x, y));
}

void CMoveLimitWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_bDragging = true;
        // Keeps the grabbed spot under the pointer: grabbed at x 130 with the frame at 100, the
        // offset is 30, and a pointer at 150 moves the widget to 120.
        m_dragOffset = event->globalPos() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CMoveLimitWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_bDragging = false;
    QWidget::mouseReleaseEvent(event);
}

void CMoveLimitWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_bDragging) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    QPoint origin = m_limitRect.topLeft();
    if (corekit::isRecordingWithPartner()) {
        const QWidget *mainWindow = DataSingleton::Instance()->m_pTopWidget;
        // Shifts the whole allowed range left, both ends of it, by the main window's width.
        origin.rx() -= mainWindow ? mainWindow->width() : 0;
    }
    // The left or top edge wins where the widget is larger than the limit.
    const int x = qMax(origin.x(), qMin(event->globalPos().x() - m_dragOffset.x(),
                                         origin.x() + m_limitRect.width() - width()));
    const int y = qMax(origin.y(), qMin(event->globalPos().y() - m_dragOffset.y(),
                                         origin.y() + m_limitRect.height() - height()));
    if (event->buttons() & Qt::LeftButton) {
        moveTo(x, y);
        event->accept();
    }
}
