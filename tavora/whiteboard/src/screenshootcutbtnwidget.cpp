// The screenshot button.
#include <whiteboard/screenshootcutbtnwidget.h>

#include "roundedground.h"

#include <corekit/commonconstants.h>
#include <corekit/totalcommon.h>

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kTextLeft = 26; // right of the camera at (8, 7)

} // namespace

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
        // 12 points, right-aligned 8 pixels from the edge; a translation too long for the room
        // beside the camera is set smaller, on two lines if need be, rather than over it.
        const QString text = tr("shoot screen");
        const QRect room = rect().adjusted(kTextLeft, 0, -8, 0);
        QFont font = totalcommon::getFont(12, QFont::Normal);
        const int flags = Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap;
        while (font.pointSize() > 6 && !room.contains(QFontMetrics(font).boundingRect(room, flags, text)))
            font.setPointSize(font.pointSize() - 1);
        painter.setFont(font);
        painter.drawText(room, flags, text);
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
