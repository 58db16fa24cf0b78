// The row of icon buttons under the chat messages: only-teacher, room lock, quick survey, praise list, group pk.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

class CTextToolTip;
class ClickableLabel;

// 280 x 30, the buttons packed at the left. It holds only view state: a lock click disables the
// lock button and asks for the opposite state; the state and its icon change when the server's
// answer comes back through setLockState, or the button is simply enabled again 5000 ms later.
// The clear button is made hidden and nothing shows it.
class ChatToolbar : public QWidget
{
    Q_OBJECT

public:
    ChatToolbar(bool onlyTeacher, bool roomLocked, bool isTeacher, QWidget *parent);
    ~ChatToolbar() override;

    // The room's chat lock as the server reports it.
    void setLockState(bool locked);
    // Selects or deselects the group pk button and emits sig_showGroupPk, changed or not.
    void setGroupPkSelected(bool selected);
    void setGroupPkDisabled(bool disabled);
    // The tip over a button, as its tool-tip event shows it.
    void showButtonTip(QString text, QWidget *button);

signals:
    void sig_clearAll();
    void sig_onlyTeacherClicked(bool);
    void sig_lockClicked(bool);
    void sig_quickSurvey();
    void sig_showPraiseList(bool bShow);
    void sig_showGroupPk(bool bShow);

private:
    ClickableLabel *addButton(const char *name, const QString &icon);
    void onOnlyTeacherClicked();
    void onLockClicked();
    void onPraiseListClicked();
    void onLockTimeout();
    static void setNormalIcon(ClickableLabel *button, const QString &icon);
    QString onlyTeacherIcon() const;
    QString onlyTeacherTip() const;
    QString lockIcon() const;
    QString lockTip() const;

    ClickableLabel *m_pClear = nullptr;
    ClickableLabel *m_pOnlyteacher = nullptr;
    ClickableLabel *m_pLock = nullptr;
    QTimer m_lockTimer;
    ClickableLabel *m_pQuickSurvey = nullptr;
    ClickableLabel *m_pPraiseList = nullptr;
    ClickableLabel *m_pGroupPk = nullptr;
    CTextToolTip *m_pToolTip = nullptr; // a top-level window of its own, deleted with the bar
    bool m_onlyTeacher;
    bool m_roomLocked;
    bool m_showLock;
    bool m_praiseListShown = false;
};
