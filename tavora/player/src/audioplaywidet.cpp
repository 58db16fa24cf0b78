// The audio player window: its buttons, the page's events, the time text and the seek rules.
#include <player/audioplaywidet.h>

#include <player/kxwebengineview.h>
#include <player/mediapage.h>
#include <player/playerplacement.h>

#include "cprogressbar.h"
#include "playerdialogs.h"
#include "playerrules.h"

#include <common/screens.h>

#include <corekit/clickablelabel.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/totalcommon.h>

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Control runs two ways here. Reports from the page in the hidden view refresh the time text, the
// bar and the last known position, while clicks and bar moves drive the page first and are then
// announced with title and address. The public setters drive the same page but announce nothing,
// so an owner can apply a state without echoing it. Which of the two overlapping buttons is shown
// also serves as the playing state that isPlaying reads. Times are milliseconds throughout and
// become seconds only when a seek is handed to the page.
const QColor PlayedColor(48, 197, 255, 255);
const QColor RemainingColor(143, 143, 143, 255);

// Only the first icon is given, the other six stay empty. The window is the button's parent and so
// deletes it.
ClickableLabel *makeButton(QWidget *window, const char *name, const char *image, QPoint at)
{
    auto *button = new ClickableLabel(window, false);
    button->setObjectName(QLatin1String(name));
    button->setIcons(QLatin1String(image), QString(), QString(), QString(), QString(), QString(), QString());
    button->move(at);
    return button;
}

} // namespace

// The address goes to the page but is not stored here; setMediaInfo or setUrlAndId sets the one
// that the signals carry. On a client that is not the teacher's the three button pointers stay
// null, which is why the shared methods test them.
AudioPlayWidet::AudioPlayWidet(QWidget *parent, QString title, QString url, bool autoPlay, int startMs, int gain)
    : BaseMoveDialog(parent, true)
    , m_strTitle(title)
    , m_bTeacher(DataSingleton::Instance()->isTeacher())
    , m_background(QStringLiteral(":/res/player/audio_bg.png"))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(320, 50);
    playerplacement::apply(this, m_bTeacher);
    // Every client plays the medium it shows, the teacher's alone has the controls.
    m_pWebView = new KxWebEngineView(this, false);
    m_pWebView->hide();
    if (m_bTeacher) {
        m_pStartBtn = makeButton(this, "m_pStartBtn", ":/res/player/audio_play.png", QPoint(10, 10));
        // Both buttons wait for onMediaLoadSuccess, so a click cannot ask the page to play before
        // it has a medium.
        m_pStartBtn->setClickable(false);
        m_pPauseBtn = makeButton(this, "m_pPauseBtn", ":/res/player/audio_pause.png", QPoint(10, 10));
        m_pPauseBtn->setClickable(false);
        m_pPauseBtn->hide();
        m_pCloseBtn = makeButton(this, "m_pCloseBtn", ":/res/player/audio_close.png", QPoint(300, 10));
        connect(m_pStartBtn, &ClickableLabel::click, this, &AudioPlayWidet::slot_startBtnClicked);
        connect(m_pPauseBtn, &ClickableLabel::click, this, &AudioPlayWidet::slot_pauseBtnClicked);
        connect(m_pCloseBtn, &ClickableLabel::click, this, &AudioPlayWidet::slot_closeBtnClicked);
        // A medium given here that plays by itself shows the pause button from the start.
        showPlaying(autoPlay && !url.isEmpty());
    }

    m_pProgressBar = new CProgressBar(PlayedColor, RemainingColor, QStringLiteral(":/res/player/audio_rate.png"), this);
    m_pProgressBar->setObjectName(QStringLiteral("m_pProgressBar"));
    m_pProgressBar->setSeekable(m_bTeacher);
    m_pProgressBar->move(m_bTeacher ? QPoint(55, 30) : QPoint(20, 30));
    // The teacher's bar ends at 55 + 240 = 295, just before the close button at 300; without
    // buttons it runs from 20 to 305.
    m_pProgressBar->setFixedWidth(m_bTeacher ? 240 : 285);
    m_pProgressBar->setRate(0);
    connect(m_pProgressBar, &CProgressBar::broadCurrentRate, this, &AudioPlayWidet::onCurrentRate);
    connect(m_pProgressBar, &CProgressBar::broadRateBtnPressed, this, &AudioPlayWidet::onRateBtnPressed);
    connect(m_pProgressBar, &CProgressBar::broadRateBtnReleased, this, &AudioPlayWidet::onRateBtnReleased);

    connect(m_pWebView, &KxWebEngineView::curPlayTimeChanged, this, &AudioPlayWidet::onCurPlayTimeChanged);
    connect(m_pWebView, &KxWebEngineView::mediaPlayFinished, this, &AudioPlayWidet::onMediaPlayFinished);
    connect(m_pWebView, &KxWebEngineView::mediaLoadSuccess, this, &AudioPlayWidet::onMediaLoadSuccess);
    connect(m_pWebView, &KxWebEngineView::playError, this, &AudioPlayWidet::onPlayError);
    // Comes last because it runs a local event loop: the page's signals may arrive during the
    // call, and by then the slots are connected and the bar and buttons they use exist.
    mediapage::loadMediaPage(m_pWebView, url, 1, startMs, autoPlay, gain);
}

AudioPlayWidet::~AudioPlayWidet() = default;

void AudioPlayWidet::setTitle(QString title)
{
    m_strTitle = title;
    update();
}

// The old time text is cleared at once; the new one appears when the page reports the medium
// loaded or sends a play time.
void AudioPlayWidet::setMediaInfo(QString url, QString mediaId, bool autoPlay, int gain)
{
    m_strTimeText.clear();
    m_strUrl = url;
    m_strMediaId = mediaId;
    if (m_pWebView)
        m_pWebView->setMediaSrcFunc(url, 1, autoPlay, gain);
    showPlaying(autoPlay);
    update();
}

void AudioPlayWidet::setUrlAndId(QString url, QString mediaId)
{
    m_strUrl = url;
    m_strMediaId = mediaId;
}

void AudioPlayWidet::showPlaying(bool playing)
{
    if (m_pPauseBtn)
        m_pPauseBtn->setVisible(playing);
    if (m_pStartBtn)
        m_pStartBtn->setVisible(!playing);
}

void AudioPlayWidet::setPlaying(bool playing)
{
    showPlaying(playing);
    if (!m_pWebView)
        return;
    if (playing)
        m_pWebView->playFunc();
    else
        m_pWebView->pauseFunc();
}

// Tells the state of the buttons, not of the page: without a pause button, as on any client but
// the teacher's, it is false even while the medium plays.
bool AudioPlayWidet::isPlaying() const
{
    // Asked of the button itself: the window may be hidden while it plays.
    return m_pPauseBtn && !m_pPauseBtn->isHidden();
}

// Leaves the buttons as they are, unlike setPlaying, so isPlaying keeps its earlier answer.
void AudioPlayWidet::pause()
{
    if (m_pWebView)
        m_pWebView->pauseFunc();
}

void AudioPlayWidet::seekAndPause(int ms)
{
    if (!m_pWebView)
        return;
    // Dividing by 1000.0 keeps the fraction: 1500 ms becomes 1.5 s, where an integer division
    // would give 1.
    m_pWebView->setPlayProgress(ms / 1000.0);
    m_pWebView->pauseFunc();
}

void AudioPlayWidet::seekAndPlay(int ms)
{
    if (!m_pWebView)
        return;
    m_pWebView->setPlayProgress(ms / 1000.0);
    m_pWebView->playFunc();
}

// The time text and m_nCurPlayMs are not touched; they follow with the page's next time report.
void AudioPlayWidet::seekTo(int ms)
{
    if (!m_pWebView)
        return;
    m_pWebView->setPlayProgress(ms / 1000.0);
    m_pProgressBar->setRate(playerrules::playedRate(ms, duration()));
}

void AudioPlayWidet::setChildVisible(bool visible)
{
    if (m_pCloseBtn)
        m_pCloseBtn->setVisible(visible);
}

QPointF AudioPlayWidet::convertPoint(QPointF point, bool toNormalised) const
{
    return corekit::convertPointScale(point, toNormalised);
}

// 0 until the page has reported the medium's length, so positions computed from it are 0 as well.
int AudioPlayWidet::duration() const
{
    return m_pWebView ? m_pWebView->getDuration() : 0;
}

// The fraction of a millisecond is cut off. With a duration of 200000 and a rate of 0.25 the
// position is 50000.
long AudioPlayWidet::positionAt(double rate) const
{
    return long(duration() * rate);
}

// Connected only where the buttons exist, so they are used without a null test. The announced
// position is the last one the page reported.
void AudioPlayWidet::slot_startBtnClicked()
{
    playerdialogs::reportClick("AudioPlayWidet::slot_startBtnClicked", "AudioPlayWidet::m_pStartBtn BtnClicked ");
    m_pPauseBtn->show();
    m_pWebView->playFunc();
    m_pStartBtn->hide();
    emit broadPlay(m_nCurPlayMs, m_strTitle, m_strUrl);
}

void AudioPlayWidet::slot_pauseBtnClicked()
{
    playerdialogs::reportClick("AudioPlayWidet::slot_pauseBtnClicked", "AudioPlayWidet::m_pPauseBtn BtnClicked ");
    m_pStartBtn->show();
    m_pWebView->pauseFunc();
    m_pPauseBtn->hide();
    emit broadPause(m_nCurPlayMs, m_strTitle, m_strUrl);
}

void AudioPlayWidet::slot_closeBtnClicked()
{
    playerdialogs::reportClick("AudioPlayWidet::slot_closeBtnClicked", "AudioPlayWidet::m_pCloseBtn BtnClicked ");
    hide();
    emit broadClose();
}

// Resets everything to the start of the medium, then shows the window before announcing, so that
// receivers find it visible.
void AudioPlayWidet::onMediaLoadSuccess()
{
    m_strTimeText = playerrules::audioTimeText(0, duration());
    m_pProgressBar->setRate(0);
    for (ClickableLabel *button : {m_pStartBtn, m_pPauseBtn}) {
        if (button)
            button->setClickable(true);
    }
    m_nCurPlayMs = 0;
    update();
    show();
    emit broadLoadSuccess();
}

void AudioPlayWidet::onCurPlayTimeChanged(long ms)
{
    updateTime(int(ms), duration());
    // Kept for the play and pause announcements, which have no position of their own to send.
    m_nCurPlayMs = int(ms);
    emit curPlayTimeChanged(ms);
}

// Rewinds the page as well as the display, so the next play starts from the beginning.
void AudioPlayWidet::onMediaPlayFinished()
{
    CoreKit::Instance()->logReport({QStringLiteral("function")}, {QStringLiteral("InteractObject::mediaPlayFinished")},
                                   QStringLiteral("FLAG"));
    showPlaying(false);
    updateTime(0, duration());
    m_pWebView->setPlayProgress(0);
    m_nCurPlayMs = 0;
    emit broadFinished(m_strTitle, m_strUrl);
}

void AudioPlayWidet::onPlayError()
{
    playerdialogs::showLoadError(this, tr("tips"), tr("audio Load error"));
}

void AudioPlayWidet::updateTime(int curMs, int totalMs)
{
    m_strTimeText = playerrules::audioTimeText(curMs, totalMs);
    m_pProgressBar->setRate(playerrules::playedRate(curMs, totalMs));
    update();
}

// Pauses the page without switching the buttons. isPlaying therefore still answers true on
// release, which is how onRateBtnReleased knows to resume; a medium that was already paused stays
// paused.
void AudioPlayWidet::onRateBtnPressed()
{
    if (isPlaying())
        m_pWebView->pauseFunc();
}

void AudioPlayWidet::onRateBtnReleased()
{
    if (isPlaying())
        m_pWebView->playFunc();
    emit broadDrag(positionAt(m_pProgressBar->rate()), m_strTitle, m_strUrl);
}

// The rate is a double, so nothing is truncated on the way to seconds: 90000 ms at 0.5 seeks to
// 45.0 s and announces 45000.
void AudioPlayWidet::onCurrentRate(double rate)
{
    m_pWebView->setPlayProgress(duration() * rate / 1000);
    emit broadDrag(positionAt(rate), m_strTitle, m_strUrl);
}

bool AudioPlayWidet::event(QEvent *event)
{
    if (event->type() == QEvent::Close)
        emit broadClose();
    // Calls QWidget's handler directly, passing over any override of event in the classes between.
    return QWidget::event(event);
}

void AudioPlayWidet::mousePressEvent(QMouseEvent *event)
{
    raise();
    BaseMoveDialog::mousePressEvent(event);
}

void AudioPlayWidet::mouseReleaseEvent(QMouseEvent *event)
{
    // Sent on every release, a plain click included, in the parent's pixels; convertPoint turns
    // them into the class's units.
    if (m_bTeacher)
        emit broadAudioWindowMove(pos());
    BaseMoveDialog::mouseReleaseEvent(event); // ends the drag
}

void AudioPlayWidet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.drawPixmap(0, 0, m_background);
    painter.setPen(QColor(255, 255, 255, 255));
    QFont font(totalcommon::getDefaultFontFamily());
    font.setPixelSize(11);
    // The font must be set before the title is elided, since the painter's metrics measure the
    // current font.
    painter.setFont(font);
    const QRect titleBox = m_bTeacher ? QRect(60, 7, 150, 20) : QRect(25, 7, 150, 20);
    // A long title ends in an ellipsis instead of running under the time.
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(m_strTitle, Qt::ElideRight, titleBox.width()));
    // Right-aligned to the end of the seek bar: 215 + 80 = 295 for the teacher, 225 + 80 = 305
    // otherwise.
    painter.drawText(m_bTeacher ? QRect(215, 7, 80, 20) : QRect(225, 7, 80, 20), Qt::AlignRight | Qt::AlignVCenter,
                     m_strTimeText);
}
