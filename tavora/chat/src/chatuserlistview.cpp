/*
 * Splits one rectangle between a tab row and two views. The container takes the whole rectangle,
 * and both views get the same page below the tabs, whichever of them is showing.
 */
#include "chatuserlistview.h"

namespace {

// The room the views leave below themselves in the page area.
constexpr int kBottomGap = 20;

} // namespace

ChatUserListView::ChatUserListView(QSize size, int margin, QWidget *parent)
    : TabControl(size, margin, parent)
{
}

void ChatUserListView::setChatView(kxmoduleview::IModuleView *view)
{
    m_pChatView = view;
}

void ChatUserListView::setUserListView(kxmoduleview::IModuleView *view)
{
    m_pUserListView = view;
}

void ChatUserListView::setViewGeometry(int x, int y, int width, int height)
{
    const int header = tabHeight();
    move(x, y);
    resize(width, height);
    setPageAreaSize(QSize(width, height - header));
    for (kxmoduleview::IModuleView *view : {m_pChatView, m_pUserListView}) {
        // With a height of 600 and a 40 pixel tab row, a view gets 600 - 40 - 20 = 540.
        if (view)
            view->setViewGeometry(0, 0, width, height - header - kBottomGap);
    }
    update();
}
