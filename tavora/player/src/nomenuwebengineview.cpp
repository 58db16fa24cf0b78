// The program's web view without the right-click menu.
#include <player/nomenuwebengineview.h>

NoMenuWebEngineView::NoMenuWebEngineView(QWidget *parent)
    : KxWebEngineView(parent, false)
{
}

void NoMenuWebEngineView::contextMenuEvent(QContextMenuEvent *)
{
}
