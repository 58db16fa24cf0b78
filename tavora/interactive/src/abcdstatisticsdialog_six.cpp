/*
 * Turns the answers of a six-seat class into one row widget per nickname. updateResult boils a
 * vote_query_1v6 down to letters and seconds, and applyResultMap replaces the rows with new ones
 * from that map.
 */
#include "abcdstatisticsdialog_six.h"

#include "abcdstatisticsitem.h"
#include "voterules.h"

#include <wirelink/vote_query_1v6.h>

#include <QLabel>
#include <QPainter>

namespace {

constexpr int Seats = 6;

} // namespace

ABCDStatisticsDialog_Six::ABCDStatisticsDialog_Six(int nVoteType, ResultMap results, QSet<int> setCorrect,
                                                   QWidget *parent)
    : CBaseABCDStatisticsDialog(nVoteType, parent)
    , m_setCorrect(setCorrect)
{
    // With an empty map the persons label stays as the base set it up, instead of showing 0.
    if (!results.isEmpty())
        applyResultMap(results, false);
}

// Belongs before the first query: updateResult measures the answer times against this value, which
// is 0 until set.
void ABCDStatisticsDialog_Six::setVoteStartTime(qint64 startMs)
{
    m_nVoteStartTime = startMs;
}

QList<ABCDStatisticsItem *> ABCDStatisticsDialog_Six::items() const
{
    return m_listItems;
}

void ABCDStatisticsDialog_Six::updateResult(Context *record, bool repaint)
{
    const auto *answers = dynamic_cast<vote_query_1v6 *>(record);
    if (!answers)
        return;
    ResultMap results;
    for (const vote_query_item &item : answers->vote_results) {
        QStringList chosen(item.option_selected.cbegin(), item.option_selected.cend());
        // Puts the letters in one order whatever order they came in: C and A become "AC".
        chosen.sort();
        results.insert(item.nickname,
                       qMakePair(chosen.join(QString()), voterules::answerSeconds(qint64(item.time), m_nVoteStartTime)));
    }
    applyResultMap(results, repaint);
}

void ABCDStatisticsDialog_Six::applyResultMap(ResultMap results, bool repaint)
{
    if (results.size() == Seats)
        stopQuerying();
    // The rows are deleted and built anew on each call, so pointers obtained from items() do not
    // outlive it.
    qDeleteAll(m_listItems);
    m_listItems.clear();
    int k = 0;
    for (auto it = results.cbegin(); it != results.cend(); ++it, ++k) {
        auto *item = new ABCDStatisticsItem(it.key(), it.value().first, voterules::answerTimeText(it.value().second),
                                            m_setCorrect, this);
        item->move(voterules::sixSeatRowPos(k));
        // A child added to a parent that is already visible stays hidden until it is shown itself.
        item->show();
        m_listItems.append(item);
    }
    m_pPersonsLabel->setText(CBaseABCDStatisticsDialog::tr("answerpersons") + QStringLiteral(":%1").arg(m_listItems.size()));
    if (repaint)
        update();
}

void ABCDStatisticsDialog_Six::paintEvent(QPaintEvent *event)
{
    // The base paints first, so that the two separating lines lie on top of its picture.
    CBaseABCDStatisticsDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(137, 225, 247));
    painter.drawLine(130, 145, 430, 145);
    painter.drawLine(130, 195, 430, 195);
}
