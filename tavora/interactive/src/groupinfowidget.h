// The group page of the vote statistics: up to 8 groups ranked by accuracy, a status line and the names' tip.
#pragma once

#include <wirelink/groupcompeteinfo.h>

#include <QPointer>
#include <QWidget>

class OneGroupInfoWidget;
class QLabel;
class TipBGWidget;

// 400 x 250. Groups are shown in the order they come, ranked again here (ties within 0.0001);
// those past the eighth are not shown. Hovering a bar shows its nicknames in the tip, hovering a
// shortened name the whole name. The tip is a window of its own beside the statistics dialog,
// owned by that dialog's owner window, and goes when the page goes.
class GroupInfoWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MaxRows = 8;

    GroupInfoWidget(QWidget *parent, const groupCompeteInfo *info);
    ~GroupInfoWidget() override;

    // Copies the record; with no group the status line keeps its state.
    void setCompeteInfo(const groupCompeteInfo *info);
    // "counting...", no rows.
    void showCounting();
    // "answer ended", seen while no group is shown.
    void showAnswerEnded();
    void hideTip();

    const groupCompeteInfo &competeInfo() const;
    OneGroupInfoWidget *row(int index) const;
    QLabel *statusLabel() const;
    TipBGWidget *tip() const;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void showTipAt(const QPoint &globalPos, const QStringList &names);

    groupCompeteInfo m_info;
    OneGroupInfoWidget *m_rows[MaxRows];
    QLabel *m_pStatusLabel;
    QPointer<TipBGWidget> m_pTip;
};
