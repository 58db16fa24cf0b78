// The video player window: construction, sizes and the picture's fit, the layout, the controls
// hiding, full screen and the page's events.
#include <player/videoplaywidget.h>

#include <player/mediapage.h>
#include <player/movewebenginevidew.h>

#include "playerdialogs.h"
#include "playerrules.h"
#include "videocontrolwidget.h"

#include <common/screens.h>

#include <corekit/clickablelabel.h>
#include <corekit/datasingleton.h>

#include <QDebug>
#include <QMouseEvent>

namespace {

// Joins the web view, the control bar and two top buttons into one window. Commands from callers
// and the bar go to the page, and the page's events come back to set the time, the play state and
// the window's size. A new size passes through setVideoSize(), which fits the picture, and then
// through resizeEvent() to layOut(), which places the controls. Mouse events on the bar are fed
// through eventFilter() into the same drag and resize handlers as those on the window. The
// controls' shown or hidden state is read from the bar's own visibility.
constexpr int BarHeight = 34;
constexpr int HideAfterMs = 3000;
// Takes over as the base size once a loaded picture has used up the one given at construction or
// by setBaseSize().
const QSize LaterBaseSize(440, 330);

ClickableLabel *makeTopButton(QWidget *window, const char *name, const QString &image)
{
    auto *button = new ClickableLabel(window, false);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(24, 24);
    button->setIcons(image, image, image, QString(), QString(), QString(), QString());
    return button;
}

} // namespace

VideoPlayWidget::VideoPlayWidget(QWidget *parent, bool canOperate, QSize size, QString url, bool autoPlay,
                                 int startMs, int gain)
    : VideoPlayerBase(parent, canOperate)
    , m_baseSize(size)
{
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor(QStringLiteral("#000000")));
    setPalette(ground);
    setContentsMargins(0, 0, 0, 0);

    m_pMinBtn = makeTopButton(this, "m_pMinBtn", QStringLiteral(":/res/player/video_min_button.png"));
    connect(m_pMinBtn, &ClickableLabel::click, this, &VideoPlayWidget::slot_minBtnClicked);
    m_pCloseBtn = makeTopButton(this, "m_pCloseBtn", QStringLiteral(":/res/player/video_close_button.png"));
    connect(m_pCloseBtn, &ClickableLabel::click, this, &VideoPlayWidget::slot_closeBtnClicked);

    m_pWebView = new MoveWebEngineVidew(this);
    m_pWebView->setContextMenuPolicy(Qt::NoContextMenu);
    // The proportions of the window's size until the page reports the picture's.
    m_pWebView->setVideoWidth(size.width());
    m_pWebView->setVideoHeight(size.height());
    m_pWebView->move(0, 0);

    // Made after the web view, which it drives and has to cover.
    m_pControlWidget = new VideoControlWidget(m_pWebView, canOperate, this, QSize(440, BarHeight));
    m_pControlWidget->setObjectName(QStringLiteral("m_pControlWidget"));
    m_pControlWidget->raise();
    m_pControlWidget->installEventFilter(this);
    m_pControlWidget->move(0, height() - BarHeight);
    // A medium given here that plays by itself shows as playing from the start.
    m_pControlWidget->setPlaySelected(autoPlay && !url.isEmpty());

    // The window has its new size before the signal goes out, but isFullScreen() changes after
    // both, when the bar flips its button.
    connect(m_pControlWidget, &VideoControlWidget::fullScreenClicked, this, [this](bool full) {
        setFullScreen(full);
        emit videoFullScreen(full);
    });
    connect(m_pControlWidget, &VideoControlWidget::videoPlayOrNot, this,
            [this](bool play) { emit videoPlayOrNot(play, m_strUrl); });
    connect(m_pControlWidget, &VideoControlWidget::videoProgressManualAdjusted, this,
            &VideoPlayWidget::videoProgressManualAdjusted);
    connect(m_pWebView, &KxWebEngineView::mediaPlayFinished, this, &VideoPlayWidget::onMediaPlayFinished);
    connect(m_pWebView, &KxWebEngineView::playError, this, &VideoPlayWidget::onPlayError);
    connect(m_pWebView, &KxWebEngineView::mediaLoadSuccess, this, &VideoPlayWidget::onMediaLoadSuccess);
    connect(&m_hideTimer, &QTimer::timeout, this, &VideoPlayWidget::onHideTimeout);

    setVideoSize(size);
    // Qt holds back the resize event of a window not yet shown, so the controls are placed by hand
    // here.
    layOut(size);
    // Last: the load runs an event loop, in which the window is to be whole.
    mediapage::loadMediaPage(m_pWebView, url, 0, startMs, autoPlay, gain);
}

VideoPlayWidget::~VideoPlayWidget() = default;

void VideoPlayWidget::setMediaInfo(QString url, QString mediaId, bool autoPlay)
{
    m_strUrl = url;
    m_strMediaId = mediaId;
    m_pWebView->setMediaSrcFunc(url, 0, autoPlay, 1);
    m_pControlWidget->setPlaySelected(autoPlay);
}

// Changes what the signals report; the page keeps the medium it has. setMediaInfo() is the one
// that loads.
void VideoPlayWidget::setUrlAndId(QString url, QString mediaId)
{
    m_strUrl = url;
    m_strMediaId = mediaId;
}

// Unlike a click on the play button, this does not emit videoPlayOrNot.
void VideoPlayWidget::setPlaying(bool playing)
{
    m_pControlWidget->setPlaySelected(playing);
    if (playing)
        m_pWebView->playFunc();
    else
        m_pWebView->pauseFunc();
}

bool VideoPlayWidget::isPlaying() const
{
    return m_pControlWidget->isPlaySelected();
}

void VideoPlayWidget::seek(double seconds)
{
    m_pWebView->setPlayProgress(seconds);
}

int VideoPlayWidget::getCurPlayMs() const
{
    return m_pControlWidget->getCurPlayMs();
}

void VideoPlayWidget::setControlVisible(bool visible)
{
    // Set before showTopButtons(), which reads it. Passing on the bar's visibility keeps buttons
    // hidden if the controls are away at the moment.
    m_bTopButtonsAllowed = visible;
    m_pControlWidget->setFullScreenBtnVisible(visible);
    showTopButtons(m_pControlWidget->isVisibleTo(this));
}

// Changes the button, and with it what isFullScreen() answers, but not the window's size;
// setFullScreen() does the reverse.
void VideoPlayWidget::setFullScreenSelected(bool selected)
{
    m_pControlWidget->setFullScreenSelected(selected);
}

void VideoPlayWidget::setFullScreen(bool full)
{
    if (full) {
        // Taken before the resize and the move below, which would overwrite it.
        m_normalGeometry = {size(), frameGeometry().topLeft()};
        setVideoSize(DataSingleton::Instance()->getPptSize());
        move(DataSingleton::Instance()->getPptPosition());
        setCanMove(false);
    } else {
        // Comes before the early return, so that the window can be dragged again even if there is
        // no geometry to restore.
        setCanMove(m_bCanOperate);
        if (m_normalGeometry.size.isEmpty())
            return; // never entered: nothing to go back to
        setVideoSize(m_normalGeometry.size);
        move(m_normalGeometry.pos);
    }
}

void VideoPlayWidget::minimise()
{
    m_pControlWidget->setPlaySelected(false);
    m_pWebView->pauseFunc();
    hide();
    emit videoMinClicked();
}

void VideoPlayWidget::moveToCenter()
{
    // A window of 440 x 330 in a main window of 1200 x 800 goes to (380, 235).
    if (const QWidget *main = DataSingleton::Instance()->m_pTopWidget)
        move((main->width() - width()) / 2, (main->height() - height()) / 2);
}

// Setting the same size again would cause no resize event. The detour makes a real change: 440 x
// 330 goes to 438 x 329 and back.
void VideoPlayWidget::relayout()
{
    const QSize current = size();
    setVideoSize(current.scaled(current.width() - 1, current.height() - 1, Qt::KeepAspectRatio));
    setVideoSize(current);
}

// Has no effect on the present size; it is used when the next picture has loaded.
void VideoPlayWidget::setBaseSize(int width, int height)
{
    m_baseSize = QSize(width, height);
}

// Lets setFullScreen(false) restore a geometry that the window did not record itself.
void VideoPlayWidget::setNormalGeometry(QSize size, QPoint pos)
{
    m_normalGeometry = {size, pos};
}

QPointF VideoPlayWidget::convertPoint(QPointF point, bool toNormalised) const
{
    return corekit::convertPointScale(point, toNormalised);
}

bool VideoPlayWidget::isFullScreen()
{
    return m_pControlWidget->isFullScreenSelected();
}

QSize VideoPlayWidget::mediaSize()
{
    if (!m_pWebView)
        return VideoPlayerBase::mediaSize();
    return QSize(m_pWebView->getVideoWidth(), m_pWebView->getVideoHeight());
}

void VideoPlayWidget::setVideoSize(const QSize &size)
{
    if (size.isEmpty())
        return;
    setFixedSize(size);
    // Where the picture leaves part of the window uncovered, the black ground shows.
    if (m_pWebView)
        m_pWebView->setGeometry(playerrules::fittedPicture(size, mediaSize()));
}

// At 440 x 330 the top buttons stand at x = 380 and 410, and the bar at y = 296.
void VideoPlayWidget::layOut(const QSize &size)
{
    m_pControlWidget->setFixedSize(size.width(), BarHeight);
    m_pMinBtn->move(size.width() - 60, 5);
    m_pCloseBtn->move(size.width() - 30, 5);
    m_pControlWidget->move(0, size.height() - BarHeight);
    // A resize while the controls are away brings nothing back.
    showTopButtons(m_pControlWidget->isVisibleTo(this));
}

void VideoPlayWidget::showTopButtons(bool asked)
{
    // All three have to hold: the caller's wish, the teacher's role and the permission from
    // setControlVisible(). The raise below is needed because the web view was created after these
    // buttons.
    const bool shown = asked && DataSingleton::Instance()->isTeacher() && m_bTopButtonsAllowed;
    for (ClickableLabel *button : {m_pCloseBtn, m_pMinBtn}) {
        button->setVisible(shown);
        if (shown)
            button->raise();
    }
}

void VideoPlayWidget::setControlsHidden(bool hidden)
{
    if (!m_pControlWidget)
        return; // a press while the window is still being built
    // Acts on a change alone, so the calls made by each mouse move do not show and raise the
    // controls again.
    const bool barShown = m_pControlWidget->isVisibleTo(this);
    if (hidden && barShown) {
        showTopButtons(false);
        m_pControlWidget->hide();
    } else if (!hidden && !barShown) {
        showTopButtons(true);
        m_pControlWidget->show();
    }
}

void VideoPlayWidget::onHideTimeout()
{
    if (m_bResizing)
        return; // tried again at the next time-out
    m_hideTimer.stop();
    setControlsHidden(true);
}

void VideoPlayWidget::slot_minBtnClicked()
{
    playerdialogs::reportClick("VideoPlayWidget::slot_minBtnClicked", "VideoPlayWidget::m_pMinBtn BtnClicked ");
    minimise();
}

// Announces the wish and leaves the window open; what follows is up to the receiver.
void VideoPlayWidget::slot_closeBtnClicked()
{
    playerdialogs::reportClick("VideoPlayWidget::slot_closeBtnClicked", "VideoPlayWidget::m_pCloseBtn BtnClicked ");
    emit videoClosed();
}

void VideoPlayWidget::onMediaLoadSuccess()
{
    const int duration = m_pWebView->getDuration();
    m_pControlWidget->showPlayTime(0, duration);
    const QSize picture(m_pWebView->getVideoWidth(), m_pWebView->getVideoHeight());
    // A medium without a picture size leaves both the window and the base size as they are.
    if (picture.width() != 0 && picture.height() != 0) {
        if (DataSingleton::Instance()->isTeacher())
            setVideoSize(playerrules::loadedWindowSize(m_baseSize, picture));
        else
            setVideoSize(m_baseSize);
        // The first picture is sized from the constructor's size, say 640 x 480, and the next from
        // 440 x 330, unless setBaseSize() comes between.
        m_baseSize = LaterBaseSize;
    }
    emit mediaLoadSuccess();
}

void VideoPlayWidget::onMediaPlayFinished()
{
    const int duration = m_pWebView->getDuration();
    m_pControlWidget->setCurPlayMs(0);
    m_pControlWidget->setPlaySelected(false);
    m_pControlWidget->showPlayTime(0, duration);
    // Rewinds the page, so that the next play starts from the beginning. The signal comes last,
    // when the bar already shows the stopped state.
    seek(0);
    emit videoPlayFinished(m_strUrl);
}

void VideoPlayWidget::onPlayError()
{
    m_pControlWidget->setPlayDisabled(true);
    qDebug() << "video Load Error!";
    playerdialogs::showLoadError(this, tr("tips"), tr("video Load error"));
}

bool VideoPlayWidget::event(QEvent *event)
{
    // Pauses before the base class handles the close. A receiver that answers the close button's
    // videoClosed by calling close() gets the signal a second time from here.
    if (event->type() == QEvent::Close) {
        setPlaying(false);
        emit videoClosed();
    }
    return VideoPlayerBase::event(event);
}

bool VideoPlayWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_pControlWidget)
        return VideoPlayerBase::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    // A press on a button must not begin a drag, nor a release there end one as a window move.
    if (m_pControlWidget->isOverButton(mouse->pos()))
        return false;
    // The event still carries the bar's coordinates. pointerPos() works from the global position,
    // so the grip and bounds tests come out right.
    if (type == QEvent::MouseMove)
        mouseMoveEvent(mouse);
    else if (type == QEvent::MouseButtonPress)
        mousePressEvent(mouse);
    else
        mouseReleaseEvent(mouse);
    return false; // the bar has them too
}

void VideoPlayWidget::enterEvent(QEvent *)
{
    // Not hidden while the pointer rests on the window after coming back.
    m_hideTimer.stop();
    setControlsHidden(false);
}

void VideoPlayWidget::leaveEvent(QEvent *)
{
    // In a resize the pointer can slip off the corner, and the controls are not to vanish for
    // that.
    if (!m_bResizing)
        m_hideTimer.start(HideAfterMs);
    // With a button held the gesture goes on outside the window, so its cursor stays.
    if (!isMoving())
        setWindowCursor(Qt::ArrowCursor);
}

void VideoPlayWidget::resizeEvent(QResizeEvent *event)
{
    layOut(event->size());
}
