// The camera-off picture of the teacher window.
#include "camerabg.h"

#include <QPainter>
#include <QPixmap>

CameraBG::CameraBG(QWidget *parent)
    : QWidget(parent)
{
}

void CameraBG::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QStringLiteral("#E6ECF1")));
    const QPixmap picture(QStringLiteral(":/res/video/camera_mute_big.png"));
    painter.drawPixmap((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
    painter.setPen(QColor(QStringLiteral("#908F90")));
    painter.drawText(QRect(0, height() / 2, width(), height() / 2), Qt::AlignCenter, tr("Camera is disable"));
}
