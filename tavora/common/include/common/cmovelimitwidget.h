// A widget that the user drags with the left mouse button, kept inside the courseware area.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

// The base of the classroom's floating dialogs. The limit is the courseware area at
// construction; while the open class records with a partner on a second screen, the limit
// lies one main-window width further left. A drag keeps the whole widget inside the limit.
class CMoveLimitWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CMoveLimitWidget(QWidget *parent = nullptr);

    void setLimitRect(const QRect &rect);
    // Moves there and emits signalWidgetMoved once.
    void moveTo(const QPoint &point);
    void moveTo(int x, int y);

signals:
    void signalWidgetMoved(QPoint oGlobalNewPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint m_dragOffset;
    bool m_bDragging = false;
    QRect m_limitRect;
};
