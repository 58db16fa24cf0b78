// The video window's control bar: its buttons, the seek handlers, the time and the layout.
#include "videocontrolwidget.h"

#include <player/kxwebengineview.h>

#include "cprogressbar.h"
#include "playerdialogs.h"
#include "playerrules.h"

#include <corekit/clickablelabel.h>
#include <corekit/totalcommon.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Turns clicks on the two buttons and moves on the seek bar into calls on the web view, and shows
// the page's reported play time as text and as the seek bar's position. The play button's selected
// state doubles as the record of whether the medium plays: the handlers read it to choose between
// pause and play, and the window sets it from outside. User actions are also announced by signals,
// which the window passes on. Positions follow from the bar's size, so a resize runs the layout
// again.
const QString Background = QStringLiteral(":/res/player/video_bottom_ctrl_bg.png");

// An 18 x 18 or 14 x 14 button: one picture at rest, hovered and pressed, the other one selected
// and selected hovered, and disabled.
ClickableLabel *makeButton(QWidget *bar, const char *name, int side, const QString &image, const QString &selectedImage)
{
    auto *button = new ClickableLabel(bar, true);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(side, side);
    button->setIcons(image, image, image, selectedImage, selectedImage, QString(), selectedImage);
    return button;
}

// Vertically in the part of the bar below the seek bar's band of 10 pixels.
int belowTrack(int barHeight, int itemHeight)
{
    // In a bar 34 high, an 18 high button gets (34 - 18 - 10) / 2 + 10 = 13 and the 20 high time
    // label gets 12. A half pixel is cut off.
    return int((barHeight - itemHeight - 10) / 2.0 + 10);
}

} // namespace

// The view is kept as a plain pointer and used without a null test, so it has to exist before the
// bar and stay valid while the bar is in use.
VideoControlWidget::VideoControlWidget(KxWebEngineView *view, bool canOperate, QWidget *parent, QSize size)
    : QWidget(parent)
    , m_pPlayBtn(makeButton(this, "m_pPlayBtn", 18, QStringLiteral(":/res/player/video_play_button.png"),
                            QStringLiteral(":/res/player/video_pause_button.png")))
    , m_pFullScreenBtn(makeButton(this, "m_pFullScreenBtn", 14, QStringLiteral(":/res/player/video_full_screen_btn.png"),
                                  QStringLiteral(":/res/player/video_recover_screen_btn.png")))
    , m_pWebView(view)
    , m_pProgressBar(new CProgressBar(QColor(48, 197, 255, 255), QColor(143, 143, 143, 255),
                                      QStringLiteral(":/res/player/audio_rate.png"), this))
    , m_pTimeLabel(new QLabel(this))
    , m_bCanOperate(canOperate)
{
    setFixedSize(size);
    // Moves without a held button have to arrive here too: the window's event filter sees them and
    // sets the resize cursor from them.
    setMouseTracking(true);
    m_background = QPixmap(Background).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    connect(m_pPlayBtn, &ClickableLabel::click, this, &VideoControlWidget::slot_playBtnClicked);
    m_pPlayBtn->setEnabled(true);
    m_pPlayBtn->setVisible(canOperate);
    connect(m_pFullScreenBtn, &ClickableLabel::click, this, &VideoControlWidget::slot_fullScreenBtnClicked);
    m_pFullScreenBtn->setVisible(canOperate);

    // Play times are milliseconds. The duration is asked for anew at each report, so a newly
    // loaded medium needs no reset here.
    connect(m_pWebView, &KxWebEngineView::curPlayTimeChanged, this, [this](long ms) {
        m_nCurPlayMs = int(ms);
        showPlayTime(int(ms), m_pWebView->getDuration());
    });

    m_pProgressBar->setObjectName(QStringLiteral("m_pProgressBar"));
    m_pProgressBar->setSeekable(canOperate);
    m_pProgressBar->setFixedWidth(size.width());
    m_pProgressBar->setFullTrack(true);
    m_pProgressBar->setRate(0);
    connect(m_pProgressBar, &CProgressBar::broadCurrentRate, this, &VideoControlWidget::onCurrentRate);
    connect(m_pProgressBar, &CProgressBar::broadRateBtnPressed, this, &VideoControlWidget::onRateBtnPressed);
    connect(m_pProgressBar, &CProgressBar::broadRateBtnReleased, this, &VideoControlWidget::onRateBtnReleased);

    m_pTimeLabel->setObjectName(QStringLiteral("m_pTimeLabel"));
    m_pTimeLabel->setFixedSize(130, 20);
    m_pTimeLabel->setFont(totalcommon::getFont(9, 50));
    m_pTimeLabel->setPalette(totalcommon::getPalette(QColor(QStringLiteral("#ffffff"))));
    m_pTimeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Comes after the fixed sizes above, from which the positions are worked out.
    layOut();
}

VideoControlWidget::~VideoControlWidget() = default;

void VideoControlWidget::setPlaySelected(bool selected)
{
    m_pPlayBtn->setSelect(selected);
}

bool VideoControlWidget::isPlaySelected() const
{
    return m_pPlayBtn->getSelect();
}

void VideoControlWidget::setPlayDisabled(bool disabled)
{
    m_pPlayBtn->setDisabled(disabled);
}

bool VideoControlWidget::isPlayDisabled() const
{
    return !m_pPlayBtn->isEnabled();
}

void VideoControlWidget::setFullScreenSelected(bool selected)
{
    m_pFullScreenBtn->setSelect(selected);
}

bool VideoControlWidget::isFullScreenSelected() const
{
    return m_pFullScreenBtn->getSelect();
}

void VideoControlWidget::setFullScreenBtnVisible(bool visible)
{
    m_pFullScreenBtn->setVisible(visible && m_bCanOperate);
}

void VideoControlWidget::showPlayTime(int cur, int total)
{
    m_pTimeLabel->setText(playerrules::videoTimeText(cur, total));
    m_pTimeLabel->show();
    m_pProgressBar->setRate(playerrules::playedRate(cur, total));
}

// Takes seconds, whereas the play times shown and stored by the bar are milliseconds.
void VideoControlWidget::seek(double seconds)
{
    m_pWebView->setPlayProgress(seconds);
}

// A hidden button does not count, so a press at its place is treated as one on the bare bar and
// can drag the window. isVisibleTo() leaves aside whether the bar itself is on screen.
bool VideoControlWidget::isOverButton(const QPoint &point) const
{
    for (const ClickableLabel *button : {m_pPlayBtn, m_pFullScreenBtn}) {
        if (button->isVisibleTo(this) && button->geometry().contains(point))
            return true;
    }
    return false;
}

void VideoControlWidget::slot_playBtnClicked()
{
    playerdialogs::reportClick("VideoControlWidget::slot_playBtnClicked", "VideoControlWidget::m_pPlayBtn BtnClicked ");
    // Read once, before anything changes. The signal goes out before the selection flips, so a
    // directly connected slot that asks isPlaySelected() still gets the old state and should use
    // the signal's argument.
    const bool playing = isPlaySelected();
    emit videoPlayOrNot(!playing);
    if (playing)
        m_pWebView->pauseFunc();
    else
        m_pWebView->playFunc();
    setPlaySelected(!playing);
}

void VideoControlWidget::slot_fullScreenBtnClicked()
{
    playerdialogs::reportClick("VideoControlWidget::slot_fullScreenBtnClicked",
                               "VideoControlWidget::m_pFullScreenBtn BtnClicked ");
    const bool full = isFullScreenSelected();
    // The window resizes itself within this signal, while isFullScreenSelected() still gives the
    // old mode; the selection follows when the slots have returned.
    emit fullScreenClicked(!full);
    setFullScreenSelected(!full);
}

void VideoControlWidget::onCurrentRate(double rate)
{
    // The rate is a share of the duration, which is in milliseconds, while the page seeks in
    // seconds. With a duration of 120000 and a rate of 0.25 the page goes to 30 and the signal
    // carries 30000.
    const int duration = m_pWebView->getDuration();
    m_pWebView->setPlayProgress(duration * rate / 1000);
    emit videoProgressManualAdjusted(long(duration * rate));
}

// Holds the page while the knob is dragged but leaves the button selected. That selection tells
// the release handler to play on; a video that was paused before stays paused.
void VideoControlWidget::onRateBtnPressed()
{
    if (isPlaySelected())
        m_pWebView->pauseFunc();
}

void VideoControlWidget::onRateBtnReleased()
{
    if (isPlaySelected())
        m_pWebView->playFunc();
}

// In a bar of 440 x 34 the play button lands at (11, 13), the time at (39, 12) and the full-screen
// button at (415, 15). Without buttons the time moves to the left margin of 11.
void VideoControlWidget::layOut()
{
    const int h = height();
    if (m_bCanOperate) {
        m_pPlayBtn->move(11, belowTrack(h, m_pPlayBtn->height()));
        m_pFullScreenBtn->move(width() - m_pFullScreenBtn->width() - 11, belowTrack(h, m_pFullScreenBtn->height()));
        m_pTimeLabel->move(m_pPlayBtn->x() + m_pPlayBtn->width() + 10, belowTrack(h, m_pTimeLabel->height()));
    } else {
        m_pPlayBtn->hide();
        m_pFullScreenBtn->hide();
        m_pTimeLabel->move(11, belowTrack(h, m_pTimeLabel->height()));
    }
    m_pProgressBar->move(0, 0);
}

void VideoControlWidget::resizeEvent(QResizeEvent *)
{
    // Scaled from the resource again and not from the last pixmap, so that repeated resizes do not
    // add up their blur.
    m_background = QPixmap(Background).scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_pProgressBar->setFixedWidth(width());
    layOut();
}

void VideoControlWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), m_background);
}

// The window has seen them through its filter; here they end, instead of reaching it again.
void VideoControlWidget::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void VideoControlWidget::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void VideoControlWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}
