// The vote statistics of class types 1 and 3: bars per option, the right answers, the group ranking and the screenshot bar.
#pragma once

#include "cbaseabcdstatisticsdialog.h"

#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStringList>

class GroupInfoWidget;
class PrintQuestionScreen;
class QTimer;

// Fixed 440 x 375. The chart has one bar per option given to the constructor; results of other
// options are dropped. With correct options the right arrow switches to the group page, which
// asks for the ranking every second while the vote runs (queryGroupRank). The screenshot bar
// stands 10 pixels above the dialog, is shown and hidden with it and goes with it or with its
// close button, taking its file and preview along.
class ABCDStatisticsDialog : public CBaseABCDStatisticsDialog
{
    Q_OBJECT

public:
    // options: one entry per option ("A", "B"...), each an empty text and 0.
    ABCDStatisticsDialog(int nVoteType, ResultMap options, QSet<int> setCorrect, QWidget *parent);
    ~ABCDStatisticsDialog() override;

    // A vote_query (the persons label, the bars, the right users) or, on the group page, a
    // groupCompeteInfo; anything else is ignored.
    void updateResult(Context *record, bool repaint) override;
    // Bar heights and counts of the entries that belong to the chart, in proportion to the last
    // query's total number.
    void applyResultMap(ResultMap results, bool repaint) override;

    // The bar's screenshot, with the shutter sound or silently.
    void startPrintScreen(bool withSound);

    bool isGroupMode() const;
    GroupInfoWidget *groupPage() const;
    PrintQuestionScreen *screenshotBar() const;
    int barHeightOf(const QString &option) const;
    int countOf(const QString &option) const;
    // The right users as drawn: at most the first 20.
    QStringList rightUsers() const;

signals:
    void queryGroupRank();
    void signalPrintScreen(QString strImagePath);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void slot_rightArrowClicked();
    void slot_leftArrowClicked();
    void afterEnd();
    void afterClose();
    void ensureGroupPage();
    void refreshPersons();
    void followWithBar();
    void paintChart(QPainter &painter);

    QMap<QString, int> m_mapBarHeights;
    QMap<QString, int> m_mapCounts;
    QStringList m_listRightUsers;
    QSet<int> m_setCorrect;
    int m_nOptionCount;
    int m_nChartLeft;
    int m_nRightNumber = 0;
    int m_nTotalNumber = 0;
    bool m_bGroupMode = false;
    ClickableLabel *m_pLeftArrow;
    ClickableLabel *m_pRightArrow;
    GroupInfoWidget *m_pGroupPage = nullptr; // a child
    QTimer *m_pGroupTimer;
    QPointer<PrintQuestionScreen> m_pPrintScreen; // owned; its Qt parent is the dialog's
};
