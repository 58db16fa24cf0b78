// Dragging a window by its surface, within a drag area and move bounds.
#include <corekit/basemovedialog.h>

#include <QMouseEvent>
#include <QRect>

#include <algorithm>

BaseMoveDialog::BaseMoveDialog(QWidget *parent, bool canMove)
    : QWidget(parent)
    , m_canMove(canMove)
{
}

BaseMoveDialog::~BaseMoveDialog() = default;

void BaseMoveDialog::setCanMove(bool canMove)
{
    m_canMove = canMove;
}

bool BaseMoveDialog::canMove() const
{
    return m_canMove;
}

bool BaseMoveDialog::isMoving() const
{
    return m_moving;
}

void BaseMoveDialog::setRectOfCanMove(const QRect &rect)
{
    if (m_pRectOfCanMove)
        *m_pRectOfCanMove = rect;
    else
        m_pRectOfCanMove = std::make_unique<QRect>(rect);
}

const QRect *BaseMoveDialog::rectOfCanMove() const
{
    return m_pRectOfCanMove.get();
}

void BaseMoveDialog::setRectOfCanDrag(const QRect &rect)
{
    if (m_pRectOfCanDrag)
        *m_pRectOfCanDrag = rect;
    else
        m_pRectOfCanDrag = std::make_unique<QRect>(rect);
}

void BaseMoveDialog::mousePressEvent(QMouseEvent *event)
{
    // Set for every press, so a window whose dragging is off stays "moving" until dragging
    // is on again and a release arrives.
    m_moving = true;
    if (!m_canMove || event->button() != Qt::LeftButton)
        return;
    m_pressOffset = event->globalPos() - frameGeometry().topLeft();
    if (m_pRectOfCanDrag)
        m_pressInDragArea = m_pRectOfCanDrag->contains(event->pos());
}

void BaseMoveDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_canMove || !m_moving || !(event->buttons() & Qt::LeftButton))
        return;
    QPoint pos = event->globalPos() - m_pressOffset;
    if (m_pRectOfCanMove) {
        const QRect &bounds = *m_pRectOfCanMove;
        // The lower limit last: a window larger than the bounds sits at their left or top edge.
        pos.setX(std::max(std::min(pos.x(), bounds.x() + bounds.width() - width()), bounds.x()));
        pos.setY(std::max(std::min(pos.y(), bounds.y() + bounds.height() - height()), bounds.y()));
    }
    if (!m_pressInDragArea)
        return;
    move(pos);
    emit windowMoved(pos);
}

void BaseMoveDialog::mouseReleaseEvent(QMouseEvent *)
{
    if (!m_canMove)
        return;
    m_moving = false;
    m_pressInDragArea = true;
}
