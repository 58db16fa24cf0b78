// The live player window: the close button's rule, its sizes, and its drag and resize rules.
#include <player/videom3u8player.h>

#include <player/mediapage.h>
#include <player/movewebenginevidew.h>

#include "playerdialogs.h"

#include <corekit/clickablelabel.h>

#include <QMouseEvent>

namespace {

// Shows a live page in a black window with a close button over it. The size goes through
// setVideoSize(), which keeps window, web view and button together, both at construction and
// during a corner resize. A mouse move is sorted into resize, blocked strip or ordinary drag;
// press and release are left to the base class, whose release ends a resize.
constexpr int MinimumWidth = 250;
// The strip at the bottom of the window that does not drag it.
constexpr int FixedStrip = 30;

} // namespace

VideoM3u8Player::VideoM3u8Player(QWidget *parent, bool canOperate, QString url, QSize size, bool closable)
    : VideoPlayerBase(parent, canOperate)
    , m_bClosable(closable)
{
    // Closing destroys the window, so it has to be created with new, and pointers to it must not
    // be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor(QStringLiteral("#000000")));
    setPalette(ground);
    setContentsMargins(0, 0, 0, 0);

    const QString image = QStringLiteral(":/res/player/video_close_button.png");
    m_pCloseBtn = new ClickableLabel(this, false);
    m_pCloseBtn->setObjectName(QStringLiteral("m_pCloseBtn"));
    m_pCloseBtn->setFixedSize(24, 24);
    m_pCloseBtn->setIcons(image, image, image, QString(), QString(), QString(), QString());
    connect(m_pCloseBtn, &ClickableLabel::click, this, [this] {
        playerdialogs::reportClick("VideoM3u8Player::slot_closeBtnClicked", "VideoM3u8Player::m_pCloseBtn BtnClicked ");
        close();
    });

    m_pWebView = new MoveWebEngineVidew(this);
    m_pWebView->setContextMenuPolicy(Qt::NoContextMenu);
    m_pWebView->move(0, 0);
    // Needs both the button and the web view, as it moves them without a null test.
    setVideoSize(size);
    m_pWebView->loadUrl(mediapage::livePageUrl(url));
}

VideoM3u8Player::~VideoM3u8Player() = default;

bool VideoM3u8Player::isOverResizeGrip()
{
    return m_bOverGrip;
}

// A window that is not closable keeps its button hidden whatever the pointer does.
void VideoM3u8Player::setControlsHidden(bool hidden)
{
    m_pCloseBtn->setVisible(m_bClosable && !hidden);
}

void VideoM3u8Player::setVideoSize(const QSize &size)
{
    if (size.isEmpty())
        return;
    setFixedSize(size);
    m_pWebView->setFixedSize(size);
    m_pWebView->move(0, 0);
    // Five pixels from the top and right edges: in a window 400 wide the 24 wide button stands at
    // x = 371.
    m_pCloseBtn->move(size.width() - m_pCloseBtn->width() - 5, 5);
    if (!m_bClosable) {
        m_pCloseBtn->hide();
    } else if (m_pCloseBtn->isVisibleTo(this)) {
        // The web view was created after the button and so lies above it. A button hidden by the
        // pointer's leaving fails the test above and stays hidden through a resize.
        m_pCloseBtn->raise();
        m_pCloseBtn->show();
    }
}

void VideoM3u8Player::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pointer = pointerPos(event);
    if (frameGeometry().contains(pointer))
        setControlsHidden(false);
    if (!m_bCanOperate)
        return;
    // The grip is tested just until a resize begins; after that the pointer may run ahead of the
    // corner without ending it.
    if (!m_bResizing) {
        m_bOverGrip = isInResizeGrip(pointer);
        setWindowCursor(m_bOverGrip ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
        if (m_bOverGrip)
            m_bResizing = isMoving(); // a button held on the window
    }
    if (!m_bResizing) {
        const QRect frame = frameGeometry();
        // With a frame from y = 0 to 299, the strip is 270 to 299. A left-button move there never
        // reaches the base class's drag.
        const bool inStrip = pointer.y() > frame.bottom() - FixedStrip && frame.contains(pointer);
        if ((event->buttons() & Qt::LeftButton) && inStrip)
            return;
        BaseMoveDialog::mouseMoveEvent(event);
        return;
    }
    // Free proportions: the live page fits the picture itself.
    const QSize proposed = proposedSize(pointer);
    // A size too small or out of bounds is dropped, not clamped: the window keeps its last
    // accepted size.
    if (proposed.width() < MinimumWidth || isResizeOutOfBounds(pointer))
        return;
    setVideoSize(proposed);
}

void VideoM3u8Player::enterEvent(QEvent *)
{
    setControlsHidden(false);
}

void VideoM3u8Player::leaveEvent(QEvent *)
{
    setControlsHidden(true);
}
