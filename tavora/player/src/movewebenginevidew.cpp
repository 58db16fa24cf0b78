// The video windows' web view: the player window sees the mouse first.
#include <player/movewebenginevidew.h>

#include <player/videoplayerbase.h>

#include <QMouseEvent>

MoveWebEngineVidew::MoveWebEngineVidew(QWidget *player)
    : KxWebEngineView(player, false)
    , m_pPlayer(qobject_cast<VideoPlayerBase *>(player))
{
    setContentsMargins(0, 0, 0, 0);
    setMouseTracking(true);
}

MoveWebEngineVidew::~MoveWebEngineVidew() = default;

bool MoveWebEngineVidew::event(QEvent *event)
{
    if (m_pPlayer) {
        switch (event->type()) {
        case QEvent::MouseMove:
            m_pPlayer->mouseMoveEvent(static_cast<QMouseEvent *>(event));
            break;
        case QEvent::MouseButtonPress:
            m_pPlayer->mousePressEvent(static_cast<QMouseEvent *>(event));
            if (m_pPlayer->isOverResizeGrip())
                return true; // kept from the page
            break;
        case QEvent::MouseButtonRelease:
            m_pPlayer->mouseReleaseEvent(static_cast<QMouseEvent *>(event));
            break;
        case QEvent::CursorChange:
            // The page sets the view's cursor as the pointer moves; over the grip the window's wins.
            if (m_pPlayer->cursor().shape() == Qt::SizeFDiagCursor && cursor().shape() != Qt::SizeFDiagCursor)
                setCursor(Qt::SizeFDiagCursor);
            break;
        default:
            break; // a double click is the page's alone
        }
    }
    const bool handled = KxWebEngineView::event(event);
    // The page's handling leaves moves and releases unaccepted, and Qt would hand them on to the
    // player window, which has seen them already.
    if (m_pPlayer && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease))
        event->accept();
    return handled;
}
