// The open class's list of students with a raised hand, the third tab of the chat's tab view.
#pragma once

#include <wirelink/handsupuserinfo.h>

#include <QMetaType>
#include <QString>
#include <QVector>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;
struct PublicClassQueryHandsUpUserList;

Q_DECLARE_METATYPE(HandsUpUserInfo)

// One page of the hands-up students as plain rows: a row's button asks to put the student on
// the stage, or, for the selected (co-streaming) student, to take the student off it. It talks
// to no server: its owner turns the signals into requests.
class LianmaiViewList : public QWidget
{
    Q_OBJECT

public:
    LianmaiViewList();

    // Shows the page the record holds.
    void setUserList(const PublicClassQueryHandsUpUserList &record);
    // Back to page 1, nothing shown.
    void resetPage();
    // Marks the shown student of that id; an id not shown changes nothing.
    void setUserSelected(bool selected, QString userId);

    // For the owner's tests.
    int currentPage() const;
    QVector<HandsUpUserInfo> shownUsers() const;
    bool isUserSelected(const QString &userId) const;

signals:
    void toStageReq(HandsUpUserInfo oInfo, bool bStageUp);
    void queryPage(int nPageNumber);
    void stopLianmaiTask();

private:
    void rebuildRows();

    QListWidget *m_pList;
    QLabel *m_pPageLabel;
    QPushButton *m_pPrevious;
    QPushButton *m_pNext;
    QVector<HandsUpUserInfo> m_users;
    QVector<bool> m_selected;
    int m_page = 1;
    int m_pageCount = 1;
};
