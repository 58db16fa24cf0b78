// One group's row of the group ranking: rank badge, name, the right and wrong bar, the accuracy.
#pragma once

#include <wirelink/groupaccuracyinfo.h>

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <QWidget>

// 400 x 18. Its name is cut to 40 pixels of its font; the painted bars and name box are kept
// for the page's hover tests.
class OneGroupInfoWidget : public QWidget
{
    Q_OBJECT

public:
    enum Area {
        RightBar = 1,
        WrongBar = 2,
        Name = 3,
        Elsewhere = 4,
    };

    explicit OneGroupInfoWidget(QWidget *parent);

    void setInfo(const groupAccuracyInfo &info);
    const groupAccuracyInfo &info() const;
    // Where the pointer is now, or at a point of the row, by the rectangles of the last paint.
    int hitArea() const;
    int hitArea(QPoint pos) const;
    QStringList nicknamesOf(bool right) const;
    // The assistant's nickname, or the group id when it has none.
    QString displayName() const;
    bool isNameElided() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QPixmap &badge(int rank);

    groupAccuracyInfo m_info;
    QPixmap m_badges[3];
    QRect m_rightRect;
    QRect m_wrongRect;
    QRect m_nameRect;
    QFont m_font;
    bool m_bNameElided = false;
};
