// The video player windows' base: drag, corner resize, and the move and resize announcements.
#include <player/videoplayerbase.h>

#include <player/movewebenginevidew.h>
#include <player/playerplacement.h>

#include "playerrules.h"

#include <corekit/datasingleton.h>

#include <QMouseEvent>
#include <QTime>

namespace {

// Handles one mouse gesture from press to release. The press notes the window's position and the
// time, the moves become either a corner resize or a drag by BaseMoveDialog, and the release
// announces the result and clears the resize state. Derived windows supply the sizing, the
// full-screen state and the hiding of controls through the virtual methods, whose versions here do
// nothing or give plain defaults.
constexpr int ClickMs = 350;
constexpr int MinimumWidth = 200;
constexpr int MsPerDay = 24 * 60 * 60 * 1000;

// Shared by every video window of the process.
QPoint g_pressPosition;

// Starts again from 0 at midnight, so differences have to be taken modulo a day.
int nowMs()
{
    return QTime::currentTime().msecsSinceStartOfDay();
}

} // namespace

VideoPlayerBase::VideoPlayerBase(QWidget *parent, bool canOperate)
    : BaseMoveDialog(parent, true)
    , m_bCanOperate(canOperate)
{
    // Moves without a button show the grip's cursor where the window's own ground shows.
    setMouseTracking(true);
    playerplacement::apply(this, canOperate);
}

VideoPlayerBase::~VideoPlayerBase() = default;

bool VideoPlayerBase::isOverResizeGrip()
{
    return false;
}

void VideoPlayerBase::setControlsHidden(bool)
{
}

bool VideoPlayerBase::isFullScreen()
{
    return false;
}

QSize VideoPlayerBase::mediaSize()
{
    return QSize(400, 300);
}

void VideoPlayerBase::setVideoSize(const QSize &)
{
}

QPoint VideoPlayerBase::pressPosition()
{
    return g_pressPosition;
}

void VideoPlayerBase::mousePressEvent(QMouseEvent *event)
{
    // The window's position, not the pointer's; the release compares it to see whether the window
    // has stayed in place.
    g_pressPosition = pos();
    m_nClickCount = 0;
    m_nPressTime = nowMs();
    if (frameGeometry().contains(pointerPos(event)))
        setControlsHidden(false);
    raise();
    BaseMoveDialog::mousePressEvent(event);
}

void VideoPlayerBase::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pointer = pointerPos(event);
    if (frameGeometry().contains(pointer))
        setControlsHidden(false);
    if (!m_bCanOperate)
        return; // neither a drag nor a resize
    if (!m_bResizing) {
        if (isFullScreen()) {
            setWindowCursor(Qt::ArrowCursor);
        } else if (isInResizeGrip(pointer)) {
            setWindowCursor(Qt::SizeFDiagCursor);
            // Hovering over the grip just changes the cursor. Once set, the flag lasts until the
            // release, even when the pointer leaves the grip.
            m_bResizing = isMoving(); // a button held on the window
        } else {
            setWindowCursor(Qt::ArrowCursor);
        }
    }
    if (!m_bResizing) {
        BaseMoveDialog::mouseMoveEvent(event);
        return;
    }
    const QSize proposed = proposedSize(pointer);
    if (proposed.width() < MinimumWidth || isResizeOutOfBounds(pointer))
        return;
    const QSize picture = m_pWebView ? QSize(m_pWebView->getVideoWidth(), m_pWebView->getVideoHeight()) : QSize();
    const QRect *bounds = rectOfCanMove();
    // The pointer decides the width alone. The height is worked out from it and the picture's
    // size, so the proposed height is not used.
    const int height = playerrules::proportionalHeight(proposed.width(), picture, bounds ? bounds->height() : 0);
    setVideoSize(QSize(proposed.width(), height));
}

void VideoPlayerBase::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Pressed at 86399900 and released at 100, this gives (100 - 86399900 + 86400000) %
        // 86400000 = 200.
        const int sincePress = (nowMs() - m_nPressTime + MsPerDay) % MsPerDay; // across midnight too
        if (sincePress < ClickMs)
            ++m_nClickCount;
        if (m_bCanOperate) {
            // The count reaches 2 when both releases of a double click fall within 350 ms of its
            // first press, for example at 80 and 250; the second then announces no move.
            if (m_nClickCount != 2 && !isFullScreen() && !m_bResizing)
                emit videoWindowMove(pos());
            if (pos() == g_pressPosition && m_bResizing)
                emit videoWindowResize(frameGeometry().bottomRight());
        }
    }
    // Cleared after the announcements, which depend on it.
    m_bResizing = false;
    setWindowCursor(Qt::ArrowCursor);
    BaseMoveDialog::mouseReleaseEvent(event);
}

// Qt's default would treat this as another press. Left empty, it keeps the first press's time and
// click count for the second release.
void VideoPlayerBase::mouseDoubleClickEvent(QMouseEvent *)
{
}

QPoint VideoPlayerBase::pointerPos(const QMouseEvent *event) const
{
    // The frame geometry's own coordinates: the parent's, or the screen's for a top-level window.
    const QWidget *parent = parentWidget();
    return parent && !isWindow() ? parent->mapFromGlobal(event->globalPos()) : event->globalPos();
}

bool VideoPlayerBase::isInResizeGrip(const QPoint &pointer) const
{
    return playerrules::inResizeGrip(frameGeometry(), pointer);
}

bool VideoPlayerBase::isResizeOutOfBounds(const QPoint &pointer) const
{
    // Free windows have no limit. Otherwise passing either the main window's corner or the movable
    // area's is enough, and a missing one sets no limit.
    if (playerplacement::windowsAreFree())
        return false;
    if (const QWidget *main = DataSingleton::Instance()->m_pTopWidget) {
        // The main window's frame in the coordinates of this window's geometry.
        QPoint limit = main->isWindow() ? main->frameGeometry().bottomRight() : main->mapToGlobal(main->rect().bottomRight());
        if (const QWidget *parent = parentWidget(); parent && !isWindow())
            limit = parent->mapFromGlobal(limit);
        if (playerrules::beyond(pointer, geometry(), limit))
            return true;
    }
    const QRect *bounds = rectOfCanMove();
    return bounds && playerrules::beyond(pointer, geometry(), bounds->bottomRight());
}

// With the window at x = 100 and 400 wide, the corner is at 499; a pointer at 519 proposes a width
// of 420. The result can be negative, so callers test it.
QSize VideoPlayerBase::proposedSize(const QPoint &pointer) const
{
    const QPoint corner = frameGeometry().bottomRight();
    return QSize(width() + pointer.x() - corner.x(), height() + pointer.y() - corner.y());
}

void VideoPlayerBase::setWindowCursor(Qt::CursorShape shape)
{
    setCursor(shape);
    // The web view can have a cursor of its own, which would hide the window's.
    if (m_pWebView)
        m_pWebView->setCursor(shape);
}
