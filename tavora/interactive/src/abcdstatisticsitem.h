// One student's row of the six-seat vote statistics: nickname, the letters chosen, the time taken.
#pragma once

#include <QSet>
#include <QString>
#include <QWidget>

// 150 x 50, white at point size 9; the letters in yellow when the answer is right.
class ABCDStatisticsItem : public QWidget
{
    Q_OBJECT

public:
    ABCDStatisticsItem(QString nickname, QString answer, QString time, QSet<int> setCorrect, QWidget *parent);

    QString nickname() const;
    QString letters() const;
    QString timeText() const;
    bool isRight() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_strNickname;
    QString m_strTime;
    QString m_strLetters;
    bool m_bRight;
};
