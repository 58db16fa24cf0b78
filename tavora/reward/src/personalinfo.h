// The own row of the total rank: the own place, avatar, nickname and stars.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// 400 x 60, painted in white over its ground; the rank 65535 (no rank) shows "-".
class PersonalInfo : public QWidget
{
    Q_OBJECT

public:
    PersonalInfo(int rank, QPixmap avatar, QString nickname, int score, QWidget *parent);

    // Replaces the avatar and repaints at once.
    void setAvatar(QPixmap avatar);

    int rank() const { return m_nRank; }
    int score() const { return m_nScore; }
    QString nickname() const { return m_strNickname; }
    const QPixmap &avatar() const { return m_avatar; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_nRank;
    QPixmap m_avatar;
    QString m_strNickname;
    int m_nScore;
};
