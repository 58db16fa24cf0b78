// The root of the windows that the user drags by their surface: drag area, move bounds, windowMoved.
#pragma once

#include <corekit/corekit_global.h>

#include <QPoint>
#include <QWidget>

#include <memory>

class QMouseEvent;
class QRect;

// Paints nothing and chooses no window flags; a subclass that wants a frameless top-level
// window sets its own.
class COREKIT_EXPORT BaseMoveDialog : public QWidget
{
    Q_OBJECT

public:
    BaseMoveDialog(QWidget *parent, bool canMove);
    ~BaseMoveDialog() override;

    // Takes effect at the next mouse event; a drag in progress stops at once when switched off.
    void setCanMove(bool canMove);
    bool canMove() const;
    bool isMoving() const;
    // The area in which the window's position is held, in the coordinates move() uses.
    void setRectOfCanMove(const QRect &rect);
    // The area set above, or null while none is set.
    const QRect *rectOfCanMove() const;
    // The area, in the widget's own coordinates, in which a left press starts a drag.
    void setRectOfCanDrag(const QRect &rect);

    // Public so that subclasses with handlers of their own call them to keep dragging.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

signals:
    void windowMoved(QPoint pos);

private:
    bool m_canMove;
    std::unique_ptr<QRect> m_pRectOfCanMove;
    std::unique_ptr<QRect> m_pRectOfCanDrag;
    bool m_pressInDragArea = true;
    bool m_moving = false;
    QPoint m_pressOffset;
};
