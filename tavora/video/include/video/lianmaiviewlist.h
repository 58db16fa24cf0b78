// The open class's co-streaming hands-up list: one page of the students who raised a hand, the
// page buttons and the button that ends the co-streaming task.
#pragma once

#include <wirelink/handsupuserinfo.h>

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

class ClickableLabel;
class LianmaiViewItem;
class QScrollArea;
class QVBoxLayout;
struct PublicClassQueryHandsUpUserList;

// Holds nothing but the page shown: it asks its owner for pages and stage changes by signal and
// is filled by it. Stage-up clicks closer than two seconds to the previous one (of any list of
// the process) are refused with a tip; stage-down clicks always go out.
class LianmaiViewList : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ListWidth = 280;

    LianmaiViewList();
    ~LianmaiViewList() override;

    // Shows the page's first 20 students and takes the page count from its total.
    void setUserList(const PublicClassQueryHandsUpUserList &record);
    // Page 1 of none, every row hidden.
    void resetPage();
    // The visible row of that user shows the stage button's other face; no such row, no change.
    void setUserSelected(bool bSelected, QString strUserId);
    // A tip of the main window at the point (its coordinates) for a moment; one tip at a time.
    void showTip(const QString &text, const QPoint &point);

    int currentPage() const { return m_nCurrentPage; }
    int pageCount() const { return m_nPageCount; }
    // The students of the rows shown, in order, and the selected state given for one of them.
    QVector<HandsUpUserInfo> shownUsers() const;
    bool isUserSelected(const QString &userId) const;

signals:
    void toStageReq(HandsUpUserInfo oInfo, bool bStageUp);
    void queryPage(int nPageNumber);
    void stopLianmaiTask();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutPanel();
    void updatePageButtons();
    void slot_stageRequested(LianmaiViewItem *row, const HandsUpUserInfo &info, bool bStageUp);
    void slot_previousPage();
    void slot_nextPage();

    QVBoxLayout *m_pItemLayout = nullptr;
    QVector<LianmaiViewItem *> m_items; // children, made once
    ClickableLabel *m_pPreviousButton = nullptr;
    ClickableLabel *m_pNextButton = nullptr;
    int m_nPageCount = 0;
    int m_nCurrentPage = 1;
    QPointer<ClickableLabel> m_pTipLabel; // a child of the main window
    QScrollArea *m_pScrollArea = nullptr;
    ClickableLabel *m_pStopButton = nullptr;

    static qint64 s_lastStageUpClickMs;
};
