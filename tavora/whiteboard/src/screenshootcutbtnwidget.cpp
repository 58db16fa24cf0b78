// The screenshot button.
#include <whiteboard/screenshootcutbtnwidget.h>

#include "roundedground.h"

#include <corekit/commonconstants.h>
#include <corekit/totalcommon.h>

#include <QMouseEvent>
#include <QPainter>

ScreenShootCutBtnWidget::ScreenShootCutBtnWidget(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(76, 30);
}

void ScreenShootCutBtnWidget::setViewGeometry(int x, int y, int, int)
{
    move(x, y);
}

void ScreenShootCutBtnWidget::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        roundedground::paint(painter, *this, UiStyle::DeepBlue);
        painter.drawPixmap(8, 7, QPixmap(QStringLiteral(":/res/ppt/screen_shoot/take_screen_shoot.png")));
        painter.setPen(Qt::white);
        painter.setFont(totalcommon::getFont(12, QFont::Normal));
        painter.drawText(rect().adjusted(0, 0, -8, 0), Qt::AlignRight | Qt::AlignVCenter, tr("shoot screen"));
    }
    QWidget::paintEvent(event);
}

void ScreenShootCutBtnWidget::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void ScreenShootCutBtnWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (rect().contains(event->pos()))
        emit sig_takeShoot();
}
