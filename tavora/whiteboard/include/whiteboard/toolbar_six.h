// The instrument tool bar of the six-seat class: the chat button below the instruments.
#pragma once

#include <whiteboard/cbasetoolbar.h>

// A bar of a role other than 3 starts with the chat button alone; showStuItems(true, e) makes the
// mouse, text, pen and shape buttons above it (once, however often it is called) and
// showStuItems(false, e) deletes them again. The chat button shows a red mark while unread chat
// waits; a click on it clears the mark.
class ToolBar_Six : public CBaseToolBar
{
    Q_OBJECT

public:
    ToolBar_Six(int role, const ClassroomKind &classroom, QWidget *parent = nullptr);
    ~ToolBar_Six() override;

    void showStuItems(bool show, bool enabled) override;
    void showChatRedDot();

signals:
    void sig_chatBtnClicked();

private:
    void initializeItems();

    ClickableLabel *m_pChatBtn = nullptr;
    bool m_middleSize = false;
};
