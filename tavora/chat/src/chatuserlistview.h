// The chat's module view in the main window: the chat panel and, for a teacher, the user list as tabs.
#pragma once

#include <common/tabcontrol.h>
#include <corekit/imoduleview.h>

// It owns neither view: it only passes its geometry on to them, below the tab row. A view that
// was never set (a student's list) is skipped.
class ChatUserListView : public TabControl, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    ChatUserListView(QSize size, int margin, QWidget *parent = nullptr);

    void setChatView(kxmoduleview::IModuleView *view);
    void setUserListView(kxmoduleview::IModuleView *view);

    void setViewGeometry(int x, int y, int width, int height) override;

private:
    kxmoduleview::IModuleView *m_pChatView = nullptr;
    kxmoduleview::IModuleView *m_pUserListView = nullptr;
};
