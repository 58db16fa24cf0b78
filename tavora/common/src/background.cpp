/*
 * Fills the widget below a wavy top edge with a blue gradient and, when animation is enabled,
 * sends a bubble upwards every ten seconds. The constructor prepares the bubbles, timer, start
 * points and ground path once. After that onTimer() starts a rise from a random point, and
 * stateChanged() hides the bubble when the rise stops. The rises share one property animation.
 */
#include <common/background.h>

#include <common/animatedlabel.h>

#include <corekit/datasingleton.h>

#include <QLinearGradient>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTime>
#include <QTimer>

#include <cstdlib>

namespace {

constexpr int kBubbleCount = 3;
constexpr int kBubbleFrames = 45;
// The interval must stay longer than the rise: 5000 ms of movement leave 5000 ms of pause, so the
// bubble is hidden again before the next timeout.
constexpr int kRiseIntervalMs = 10000;
constexpr int kRiseDurationMs = 5000;
// rand() % 15 over the 16 start points: the last one is never picked.
constexpr int kPickedStartPoints = 15;

QStringList bubbleFrames()
{
    QStringList frames;
    // The resource names count from 1, so the loop runs from "res (1).png" to "res (45).png"
    // inclusive.
    for (int i = 1; i <= kBubbleFrames; ++i)
        frames.append(QStringLiteral(":/res/animation/bubble/res (%1).png").arg(i));
    return frames;
}

} // namespace

Background::Background(int width, int height, QWidget *parent)
    : QWidget(parent)
    , m_nWidth(width)
    , m_nHeight(height)
{
    resize(width, height);

    const bool animate = isEnableAnimation();
    const QStringList frames = bubbleFrames();
    for (int i = 0; i < kBubbleCount; ++i) {
        auto *bubble = new AnimatedLabel(frames, this, animate);
        bubble->hide();
        // At 15 frames per second the 45 frames play once in 3 seconds, so they end before the
        // 5-second rise does.
        bubble->setFramesPerSecond(15);
        bubble->setLoop(false);
        m_bubbles.append(bubble);
    }

    if (animate) {
        m_pRiseTimer = new QTimer(this);
        connect(m_pRiseTimer, &QTimer::timeout, this, &Background::onTimer);
        m_pRiseTimer->start(kRiseIntervalMs);
    }

    const int w = width;
    // The last ten points are measured from the right edge as it is at construction: a width of
    // 1000 puts them between x 535 and x 990.
    m_startPoints = {QPoint(10, 620),      QPoint(30, 620),      QPoint(50, 650),      QPoint(70, 640),
                     QPoint(90, 610),      QPoint(110, 610),     QPoint(w - 10, 610),  QPoint(w - 30, 610),
                     QPoint(w - 50, 610),  QPoint(w - 70, 610),  QPoint(w - 90, 610),  QPoint(w - 385, 610),
                     QPoint(w - 405, 610), QPoint(w - 425, 610), QPoint(w - 445, 610), QPoint(w - 465, 610)};

    // This has to come before buildGroundPath(), which draws its wave lengths from rand(). The
    // seed applies to the whole process, not just to this widget.
    std::srand(static_cast<unsigned>(QTime::currentTime().msec()));

    if (animate) {
        m_pRiseAnimation = new QPropertyAnimation(this);
        connect(m_pRiseAnimation, &QAbstractAnimation::stateChanged, this, &Background::stateChanged);
    }

    buildGroundPath();
}

Background::~Background()
{
    // A running rise reports its stop from the animation's destructor; among the children the
    // bubbles, made first, would be deleted before it, so it goes while they are still there.
    delete m_pRiseAnimation;
}

void Background::buildGroundPath()
{
    // Troughs and crests of 100 or 150 pixels, alternately bending down to 20 and up to 0.
    m_groundPath.moveTo(0, 10);
    int x = 0;
    int n = 0;
    // The last wave may end beyond the right edge: for a width of 250, three waves of 100 end at x
    // 300.
    while (x < m_nWidth) {
        const int p = x;
        x += 50 * (std::rand() % 2 + 2);
        // A quadratic curve gets halfway to its control point, so from the base line at 10 a
        // control point at 20 gives a trough at y 15 and one at 0 a crest at y 5.
        m_groundPath.quadTo((x - p) / 2 + p, n % 2 == 0 ? 20 : 0, x, 10);
        ++n;
    }
    m_groundPath.lineTo(m_nWidth, m_nHeight);
    m_groundPath.lineTo(0, m_nHeight);
}

bool Background::isEnableAnimation()
{
    return DataSingleton::Instance()->clientType() != 3;
}

void Background::onTimer()
{
    if (m_bubbles.isEmpty())
        return;
    const QPoint start = m_startPoints.at(std::rand() % kPickedStartPoints);
    m_pCurrentBubble = m_bubbles.first();
    m_pCurrentBubble->show();
    m_pCurrentBubble->restart();
    if (m_pRiseAnimation) {
        // Target, start and end are set anew for each rise because the animation object is reused.
        // Start and end have the same x, so the bubble moves straight up.
        m_pRiseAnimation->setTargetObject(m_pCurrentBubble);
        m_pRiseAnimation->setPropertyName("pos");
        m_pRiseAnimation->setDuration(kRiseDurationMs);
        m_pRiseAnimation->setStartValue(start);
        m_pRiseAnimation->setEndValue(QPoint(start.x(), 0));
        m_pRiseAnimation->start();
    }
}

void Background::stateChanged(QAbstractAnimation::State newState, QAbstractAnimation::State oldState)
{
    Q_UNUSED(oldState)
    if (newState == QAbstractAnimation::Stopped && !m_bubbles.isEmpty())
        m_bubbles.first()->hide();
}

void Background::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    // Both points have the same x, so the colour changes with y only. Above 100 and below 400 the
    // end colours continue.
    QLinearGradient gradient(QPointF(100, 100), QPointF(100, 400));
    gradient.setColorAt(0, QColor(49, 196, 255));
    gradient.setColorAt(1, QColor(0, 116, 201));
    painter.fillPath(m_groundPath, gradient);
}
