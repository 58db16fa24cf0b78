// The screenshot result badge.
#include <whiteboard/screenshootresult.h>

#include "roundedground.h"

#include <corekit/totalcommon.h>

#include <QPainter>

ScreenShootResult::ScreenShootResult(QWidget *parent)
    : QWidget(parent)
    , m_success(QStringLiteral(":/res/ppt/screen_shoot/take_sceen_sucess.png"))
    , m_failure(QStringLiteral(":/res/ppt/screen_shoot/take_screen_failed.png"))
{
    setFixedSize(60, 54);
    // Gives the badge a picture to paint even if it is shown before the first setResult.
    m_shown = m_failure;
}

void ScreenShootResult::setResult(bool success)
{
    // The flag selects the caption and m_shown the picture, so both must change together. update()
    // only schedules the repaint, which then reads the two.
    m_result = success;
    m_shown = success ? m_success : m_failure;
    update();
}

void ScreenShootResult::setViewGeometry(int x, int y, int, int)
{
    move(x, y);
}

void ScreenShootResult::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        roundedground::paint(painter, *this, QColor(255, 255, 255, 200));
        painter.drawPixmap(20, 8, m_shown);
        // roundedground::paint leaves a transparent pen behind; without a new one the caption
        // would not show.
        painter.setPen(Qt::black);
        painter.setFont(totalcommon::getFont(10, QFont::Normal));
        painter.drawText(rect().adjusted(0, 0, 0, -5), Qt::AlignHCenter | Qt::AlignBottom,
                         m_result ? tr("sucess") : tr("failed"));
    }
    QWidget::paintEvent(event);
}
