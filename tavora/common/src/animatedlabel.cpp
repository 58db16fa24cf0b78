/*
 * Plays a list of pictures in a label, one per timer tick. Both constructors fill the frame list
 * and pass to init, which connects the timer and shows the first picture even without autoplay.
 * Ticks and index changes alike go through changeImage, which shows the picture at the current
 * index and then advances it, so between calls the index names the next picture.
 */
#include <common/animatedlabel.h>

#include <corekit/buttonicon.h>

#include <QMouseEvent>

AnimatedLabel::AnimatedLabel(const QStringList &picturePaths, QWidget *parent, bool autoPlay)
    : QLabel(parent)
{
    for (const QString &path : picturePaths)
        m_frames.append(QPixmap(path));
    init(autoPlay);
}

AnimatedLabel::AnimatedLabel(const QVector<ButtonIcon *> &pictures, QWidget *parent, bool autoPlay)
    : QLabel(parent)
{
    // A null entry becomes an empty pixmap, so later pictures keep their index.
    for (const ButtonIcon *picture : pictures)
        m_frames.append(picture ? QPixmap(*picture) : QPixmap());
    init(autoPlay);
}

void AnimatedLabel::init(bool autoPlay)
{
    m_bPlaying = autoPlay;
    connect(&m_timer, &QTimer::timeout, this, &AnimatedLabel::changeImage, Qt::UniqueConnection);
    if (autoPlay)
        runTimer();
    changeImage();
}

void AnimatedLabel::runTimer()
{
    // Whole milliseconds: 30 frames per second give 33. Without a positive rate the timer keeps
    // the interval it already has.
    if (m_nFramesPerSecond > 0)
        m_timer.start(1000 / m_nFramesPerSecond);
    else
        m_timer.start();
}

void AnimatedLabel::start()
{
    m_bPlaying = true;
    // One connection only, so that a second start does not double the pace.
    connect(&m_timer, &QTimer::timeout, this, &AnimatedLabel::changeImage, Qt::UniqueConnection);
    runTimer();
}

void AnimatedLabel::stop()
{
    m_bPlaying = false;
    m_nCurrentIndex = 0;
    changeImage();
    m_timer.stop();
    // Drops the timeout connection too, which is why start connects again.
    m_timer.disconnect();
}

void AnimatedLabel::restart()
{
    // Nothing is redrawn here; the first picture returns with the next tick, if playing.
    m_nCurrentIndex = 0;
    m_timer.stop();
    if (m_bPlaying)
        runTimer();
}

bool AnimatedLabel::isPlaying() const
{
    return m_bPlaying;
}

void AnimatedLabel::setFramesPerSecond(int framesPerSecond)
{
    // A running timer keeps its pace until runTimer is called again.
    m_nFramesPerSecond = framesPerSecond;
}

void AnimatedLabel::setLoop(bool loop)
{
    m_bLoop = loop;
}

void AnimatedLabel::setFrameRange(int first, int last)
{
    m_frameRange = qMakePair(first, last);
}

int AnimatedLabel::currentIndex() const
{
    return m_nCurrentIndex;
}

void AnimatedLabel::setCurrentIndex(int index)
{
    m_nCurrentIndex = index;
    changeImage();
}

void AnimatedLabel::changeImage()
{
    const int count = m_frames.size();
    if (count == 0)
        return;

    // One pass end gives one curPlayLoopFinished(), also where the first pass ends.
    bool passEndReported = false;
    if (!m_bFirstPassDone && m_nCurrentIndex >= count) {
        m_bFirstPassDone = true;
        emit firstPlayLoopFinished();
        emit curPlayLoopFinished();
        passEndReported = true;
    }

    if (m_frameRange == qMakePair(-1, -1)) {
        if (m_nCurrentIndex >= count) {
            if (!passEndReported)
                emit curPlayLoopFinished();
            // Without looping the last picture stays visible, and isPlaying() remains true until
            // stop().
            if (!m_bLoop) {
                m_timer.stop();
                return;
            }
            m_nCurrentIndex = 0;
        }
    } else {
        const int first = m_frameRange.first;
        const int last = m_frameRange.second;
        if (first < 0 || last >= count)
            return;
        // The range applies only after one pass through the whole list. With 10 pictures, range
        // (4, 7) and looping, 0 to 9 are shown first, then 4 to 7 repeatedly.
        if (m_bFirstPassDone) {
            if (!m_bLoop) {
                m_timer.stop();
                return;
            }
            if (m_nCurrentIndex > last) {
                if (!passEndReported)
                    emit curPlayLoopFinished();
                m_nCurrentIndex = first;
            }
        }
    }

    if (m_nCurrentIndex < 0 || m_nCurrentIndex >= count)
        return; // an index set from outside the list
    setPixmap(m_frames.at(m_nCurrentIndex));
    ++m_nCurrentIndex;
}

void AnimatedLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit click();
    QLabel::mouseReleaseEvent(event);
}
