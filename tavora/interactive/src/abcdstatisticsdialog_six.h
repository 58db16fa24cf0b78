// The vote statistics of the six-seat class (class type 2): one row a student with letters and time.
#pragma once

#include "cbaseabcdstatisticsdialog.h"

#include <QList>
#include <QSet>

class ABCDStatisticsItem;

// The rows are keyed by nickname, in the nicknames' order; two students of one name share a row,
// the later result winning. With six answers, one a seat, it stops asking and its clock stops.
class ABCDStatisticsDialog_Six : public CBaseABCDStatisticsDialog
{
    Q_OBJECT

public:
    // results: empty; the rows come with the queries.
    ABCDStatisticsDialog_Six(int nVoteType, ResultMap results, QSet<int> setCorrect, QWidget *parent);

    // The start the answers' times are counted from, in ms since the epoch.
    void setVoteStartTime(qint64 startMs);

    // A vote_query_1v6; anything else is ignored.
    void updateResult(Context *record, bool repaint) override;
    // Nickname to (letters, seconds taken): the rows anew.
    void applyResultMap(ResultMap results, bool repaint) override;

    QList<ABCDStatisticsItem *> items() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<ABCDStatisticsItem *> m_listItems;
    QSet<int> m_setCorrect;
    qint64 m_nVoteStartTime = 0;
};
