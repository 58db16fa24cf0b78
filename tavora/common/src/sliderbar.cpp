/*
 * A slider whose value is the handle's x divided by its travel. Both setValue and the mouse
 * handlers end in placeHandle, which bounds the position, derives the value from it, reports it
 * and moves the track's progress.
 */
#include <common/sliderbar.h>

#include <corekit/progressbar.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

SliderBar::SliderBar(const QString &backgroundPicture, const QString &foregroundPicture, const QString &handlePicture,
                     QWidget *parent)
    : QWidget(parent)
    , m_pTrack(new ProgressBar(backgroundPicture, foregroundPicture, this))
    , m_pHandle(new QLabel(this))
{
    setFixedSize(m_pTrack->size());
    const QPixmap handle(handlePicture);
    m_pHandle->setPixmap(handle);
    m_pHandle->resize(handle.size());
    m_pHandle->move(0, 0);
    // A track 200 wide with a handle of 16 leaves 184, so the value 0.5 puts the handle at x = 92.
    m_nTravel = width() - m_pHandle->width();
}

void SliderBar::setValue(float value)
{
    // placeHandle replaces this with the value of the whole pixel reached.
    m_fValue = value;
    placeHandle(static_cast<int>(m_nTravel * value));
}

float SliderBar::value() const
{
    return m_fValue;
}

void SliderBar::placeHandle(int x)
{
    x = qBound(0, x, qMax(0, m_nTravel));
    m_pHandle->move(x, 0);
    // A handle as wide as the track has no travel: it stands at 0.
    m_fValue = m_nTravel > 0 ? static_cast<float>(x) / m_nTravel : 0.0f;
    // Emitted on every call, by setValue too and even when the value is unchanged.
    emit valueChange(m_fValue);
    m_pTrack->setProgress(x, m_nTravel);
}

void SliderBar::placeHandleUnder(const QPoint &mouse)
{
    // Puts the handle's middle under the mouse.
    placeHandle(mouse.x() - m_pHandle->width() / 2);
}

void SliderBar::mousePressEvent(QMouseEvent *event)
{
    m_bPressed = true;
    placeHandleUnder(event->pos());
}

void SliderBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_bPressed)
        placeHandleUnder(event->pos());
}

void SliderBar::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event)
    m_bPressed = false;
}
