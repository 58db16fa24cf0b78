/*
 * Draws one student's answer as a row of nickname, letters and time. Letters and correctness are
 * worked out once in the constructor through voterules and do not change afterwards, so a new
 * answer needs a new item.
 */
#include "abcdstatisticsitem.h"

#include "voterules.h"

#include <corekit/totalcommon.h>

#include <QFontMetrics>
#include <QPainter>

ABCDStatisticsItem::ABCDStatisticsItem(QString nickname, QString answer, QString time, QSet<int> setCorrect,
                                       QWidget *parent)
    : QWidget(parent)
    , m_strNickname(nickname)
    , m_strTime(time)
    , m_strLetters(voterules::answerLetters(answer))
    , m_bRight(voterules::answerIsRight(answer, setCorrect))
{
    setFixedSize(150, 50);
    setFont(QFont(totalcommon::getDefaultFontFamily(), 9));
}

QString ABCDStatisticsItem::nickname() const
{
    return m_strNickname;
}

QString ABCDStatisticsItem::letters() const
{
    return m_strLetters;
}

QString ABCDStatisticsItem::timeText() const
{
    return m_strTime;
}

bool ABCDStatisticsItem::isRight() const
{
    return m_bRight;
}

void ABCDStatisticsItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(Qt::white);
    // The columns of 55, 5, 50 and 40 pixels fill the fixed width of 150. The name is cut using
    // the metrics of the widget's font, which the painter also uses, so the cut fits what is
    // drawn.
    painter.drawText(QRect(0, 0, 55, 50), Qt::AlignRight | Qt::AlignVCenter,
                     fontMetrics().elidedText(m_strNickname, Qt::ElideRight, 55));
    painter.drawText(QRect(55, 0, 5, 50), Qt::AlignCenter, QStringLiteral(":"));
    // Gold marks a right answer; a wrong one stays white.
    painter.setPen(m_bRight ? QColor(255, 214, 0) : QColor(Qt::white));
    painter.drawText(QRect(60, 0, 50, 50), Qt::AlignCenter, m_strLetters);
    painter.setPen(Qt::white);
    painter.drawText(QRect(110, 0, 40, 50), Qt::AlignRight | Qt::AlignVCenter, m_strTime);
}
