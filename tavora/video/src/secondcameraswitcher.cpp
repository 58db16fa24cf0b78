// The second camera's switch.
#include "secondcameraswitcher.h"

#include <pusherlink/camerainfo.h>

#include <QPainter>
#include <QPixmap>

namespace {

// Cameras whose description holds this are not offered to the teacher.
const QString UnusableCamera = QStringLiteral("6vodiz");

// Counts the cameras whose description lacks the excluded text; with three cameras, one of them
// excluded, the result is 2 and the switch is enabled.
int usableCameras()
{
    int count = 0;
    for (const CameraInfo &camera : CameraInfo::availableCameras()) {
        if (!camera.description().contains(UnusableCamera))
            ++count;
    }
    return count;
}

} // namespace

SecondCameraSwitcher::SecondCameraSwitcher(QWidget *parent)
    : QWidget(parent)
    , m_bDisabled(usableCameras() <= 1)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The painted text and icon positions are fixed numbers that fit this size, so change them
    // together.
    resize(138, 30);
}

void SecondCameraSwitcher::setViewGeometry(int x, int y, int, int)
{
    move(x, y);
}

void SecondCameraSwitcher::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::transparent);
    painter.setBrush(m_bOpen ? QColor(244, 105, 105, 200) : QColor(2, 81, 140, 255));
    painter.drawRoundedRect(QRect(0, 0, width() - 1, height() - 1), 10, 10, Qt::AbsoluteSize);
    painter.drawPixmap(10, 5, QPixmap(QStringLiteral(":/res/video/camera_second.png")));
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Arial"), 12));
    painter.drawText(QPoint(35, 20), m_bOpen ? tr("close camera") : tr("open camera"));
    if (m_bDisabled) {
        painter.setPen(Qt::transparent);
        painter.setBrush(QColor(120, 120, 120, 150));
        // Painted last and half transparent, so it dims the icon and text already drawn instead of
        // hiding them.
        painter.drawRoundedRect(QRect(0, 0, width() - 2, height() - 2), 10, 10, Qt::AbsoluteSize);
    }
}

// Any mouse button toggles. The state flips before the signal, so a directly connected slot that
// asks isOpen() gets the new value, and update() then repaints with the other colour and label.
void SecondCameraSwitcher::mousePressEvent(QMouseEvent *)
{
    if (m_bDisabled)
        return;
    m_bOpen = !m_bOpen;
    emit openSecondCamera(m_bOpen);
    update();
}

// The hand cursor marks a switch that reacts; a disabled one keeps the cursor it had.
void SecondCameraSwitcher::enterEvent(QEvent *)
{
    if (!m_bDisabled)
        setCursor(Qt::PointingHandCursor);
}

void SecondCameraSwitcher::leaveEvent(QEvent *)
{
    if (!m_bDisabled)
        setCursor(Qt::ArrowCursor);
}
