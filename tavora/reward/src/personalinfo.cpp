// The own row of the total rank.
#include "personalinfo.h"

#include "rewardrules.h"

#include <reward/roundpixmap.h>

#include <corekit/totalcommon.h>

#include <QPainter>

#include <memory>

// Keeps the values it is given and draws the whole row from them at each paint, so a new avatar
// needs only a repaint.
PersonalInfo::PersonalInfo(int rank, QPixmap avatar, QString nickname, int score, QWidget *parent)
    : QWidget(parent)
    , m_nRank(rank)
    , m_avatar(avatar)
    , m_strNickname(nickname)
    , m_nScore(score)
{
    setFixedSize(400, 60);
}

void PersonalInfo::setAvatar(QPixmap avatar)
{
    m_avatar = avatar;
    repaint();
}

void PersonalInfo::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":res/rank/my_rank_bg.png")));
    QFont font(totalcommon::getDefaultFontFamily());
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(16, 30, rewardrules::rankText(m_nRank));
    // The caller owns the returned pixmap, hence the unique_ptr. Radius 15 makes it 30 wide, from
    // x 50 to 80, ten short of the name.
    const std::unique_ptr<QPixmap> round(getRoundPixmap(15, m_avatar));
    painter.drawPixmap(50, 10, *round);
    // A long name stops short of the stars.
    painter.drawText(90, 30, painter.fontMetrics().elidedText(m_strNickname, Qt::ElideRight, 200));
    // The name ends by 90 + 200 = 290, ten pixels before this icon.
    painter.drawPixmap(300, 13, QPixmap(QStringLiteral(":res/usericon/haixing.png")));
    painter.drawText(330, 30, QString::number(m_nScore));
}
