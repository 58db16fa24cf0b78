// The video tile.
#include "basevideoview.h"

#include "avideowidget.h"

#include <common/pictures.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QThread>

// Builds a tile that stacks a no-video label over an AVideoWidget and keeps the two at matching
// sizes. Size changes go through setTileSize, which resizes the window, the widget and its
// renderer's view, then redraws the picture. The widget pointer is atomic because another thread
// may fetch it to deliver frames, while widgets are created and replaced on the GUI thread. Video
// state asked for elsewhere is queued to the GUI thread, where applyVideoOn shows or hides the
// label.
BaseVideoView::BaseVideoView(bool canMove, bool showResizeGrip, QSize size, int userType, QString nickname,
                             QString userId, QString windowId, uint channelUid, int border, QWidget *parent)
    : BaseResizeDialog(parent, size, showResizeGrip, canMove)
    , m_channelUid(channelUid)
    , m_nickname(std::move(nickname))
    , m_userType(userType)
    , m_windowId(std::move(windowId))
    , m_userId(std::move(userId))
    , m_noVideoPicture(QStringLiteral(":/res/novideo.png"))
    , m_border(border)
    , m_tileWidth(size.width())
    , m_tileHeight(size.height())
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Must exist before createVideoWidget(), which ends in refreshNoVideoPicture() and uses the
    // label there.
    m_pNoVideoLabel = new QLabel(this);
    m_pNoVideoLabel->setObjectName(QStringLiteral("noVideoLabel"));
    m_pNoVideoLabel->setGeometry(rect());
    // Runs this class's setTileSize: a derived tile is not built yet and sets its size itself.
    createVideoWidget();
}

BaseVideoView::~BaseVideoView()
{
    // Covers widgets that resetVideoWidget() replaced and that still await deletion. They are
    // children, destroyed after this class's members, and their destroyed handler would then touch
    // m_pVideoWidget.
    for (AVideoWidget *widget : findChildren<AVideoWidget *>(QString(), Qt::FindDirectChildrenOnly))
        disconnect(widget, nullptr, this, nullptr);
    // At once, not later: its renderer belongs to this window's GL context.
    delete m_pVideoWidget.exchange(nullptr);
}

QString BaseVideoView::userId() const
{
    return m_userId;
}

QString BaseVideoView::windowId() const
{
    return m_windowId;
}

void BaseVideoView::setWindowId(QString windowId)
{
    m_windowId = std::move(windowId);
}

uint BaseVideoView::uid() const
{
    return m_channelUid;
}

void BaseVideoView::setUid(uint channelUid)
{
    m_channelUid = channelUid;
}

AVideoWidget *BaseVideoView::videoWidget()
{
    // Callers on other threads have to cope with null, for instance in the middle of
    // resetVideoWidget().
    if (!m_pVideoWidget.load() && QThread::currentThread() == thread())
        createVideoWidget();
    return m_pVideoWidget.load();
}

bool BaseVideoView::resetVideoWidget()
{
    // Cleared first, so that createVideoWidget() builds a new widget instead of taking the old one
    // again.
    AVideoWidget *old = m_pVideoWidget.exchange(nullptr);
    if (!old)
        return false;
    old->deleteLater();
    createVideoWidget();
    return true;
}

void BaseVideoView::setVideoOn(bool on)
{
    if (QThread::currentThread() != thread()) {
        // exchange returns the previous request, so of a run of frames all asking for true only
        // the first posts a call. The call is queued on this tile and is dropped if the tile goes
        // first.
        if (m_videoOnAsked.exchange(on) != on)
            QMetaObject::invokeMethod(this, [this, on] { applyVideoOn(on); }, Qt::QueuedConnection);
        return;
    }
    // Recorded here too, so that after the GUI thread switches video off, the next frame's true
    // counts as a change and is posted.
    m_videoOnAsked = on;
    applyVideoOn(on);
}

void BaseVideoView::applyVideoOn(bool on)
{
    m_videoOn = on;
    m_pNoVideoLabel->setVisible(!on);
}

void BaseVideoView::setTileSize(QSize size)
{
    resize(size);
    if (AVideoWidget *widget = m_pVideoWidget.load()) {
        // With a border of 2, a 160 x 120 tile leaves 156 x 116 for the video.
        const QSize inner(size.width() - 2 * m_border, size.height() - 2 * m_border);
        widget->resize(inner);
        widget->setViewSize(inner.width(), inner.height());
    }
    // Stored before the picture is refreshed, which reads these members rather than the argument.
    // Later widgets are also made at this size.
    m_tileWidth = size.width();
    m_tileHeight = size.height();
    refreshNoVideoPicture();
}

// A plain rectangle unless a derived tile overrides it. During construction this version runs
// regardless, so an override first counts at the next size change.
QPainterPath BaseVideoView::shapePath(int width, int height)
{
    QPainterPath path;
    path.addRect(0, 0, width, height);
    return path;
}

void BaseVideoView::setViewGeometry(int x, int y, int width, int height)
{
    Q_UNUSED(width)
    Q_UNUSED(height)
    move(x, y);
}

// Goes through the virtual setTileSize, so that the widget, the view and the picture follow, along
// with whatever a derived tile adds.
void BaseVideoView::resizeView(QSize size)
{
    setTileSize(size);
}

void BaseVideoView::mousePressEvent(QMouseEvent *event)
{
    BaseResizeDialog::mousePressEvent(event);
    // Qt's event lives only as long as this handler: receivers must use it during the emit and not
    // keep the pointer.
    if (canMove())
        emit mouseEvent(MousePress, event, this);
}

void BaseVideoView::mouseMoveEvent(QMouseEvent *event)
{
    BaseResizeDialog::mouseMoveEvent(event);
    // Checked after the base has handled the event. Release has no such check, so a click without
    // a drag reports a press and a release but no move.
    if (canMove() && isMoving())
        emit mouseEvent(MouseMove, event, this);
}

void BaseVideoView::mouseReleaseEvent(QMouseEvent *event)
{
    setCursor(Qt::ArrowCursor);
    BaseResizeDialog::mouseReleaseEvent(event);
    if (canMove())
        emit mouseEvent(MouseRelease, event, this);
}

void BaseVideoView::createVideoWidget()
{
    const int width = m_tileWidth - 2 * m_border;
    const int height = m_tileHeight - 2 * m_border;
    AVideoWidget *widget = m_pVideoWidget.load();
    if (widget) {
        widget->setParent(this);
        widget->resize(width, height);
    } else {
        widget = new AVideoWidget(width, height, this);
        m_pVideoWidget = widget;
        // A widget deleted by someone else leaves the tile without one.
        connect(widget, &QObject::destroyed, this, [this, widget] {
            // Clears the pointer only if it still names this widget: when a replaced one dies
            // late, the new one stays. The local copy is needed because a failed exchange
            // overwrites expected.
            AVideoWidget *expected = widget;
            m_pVideoWidget.compare_exchange_strong(expected, nullptr);
        });
    }
    widget->move(m_border, m_border);
    widget->show();
    // Beneath its siblings, so that the no-video label covers it whenever it is visible.
    widget->lower();
    setTileSize(QSize(m_tileWidth, m_tileHeight));
}

void BaseVideoView::refreshNoVideoPicture()
{
    m_pNoVideoLabel->setGeometry(rect());
    // Scaled from the resource each time, not from the last result, so repeated resizing doesn't
    // blur the picture.
    auto *scaled = new QPixmap(QPixmap(m_noVideoPicture).scaled(m_tileWidth, m_tileHeight, Qt::IgnoreAspectRatio,
                                                                Qt::SmoothTransformation));
    QPixmap *shaped = corekit::makeRoundedPixmap(scaled, shapePath(m_tileWidth, m_tileHeight));
    // A null result leaves the label empty. The label keeps its own QPixmap, so shaped can be
    // deleted straight after.
    m_pNoVideoLabel->setPixmap(shaped ? *shaped : QPixmap());
    delete shaped;
}
