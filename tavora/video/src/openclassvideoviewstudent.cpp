// The co-streaming student's window.
#include "openclassvideoviewstudent.h"

#include <common/bglabel.h>
#include <common/screens.h>
#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <corekit/progressbar.h>

#include <QFontMetrics>
#include <QPixmap>

#include <memory>

namespace {

// Adds a name, a volume bar and a stop button to the video tile of BaseVideoView and keeps it on
// top as a window of its own. The stop button appears while the pointer is inside, and its click
// emits stopLianmai with the tile's user id. layoutChildren places the parts at the end of
// construction and at each resize event, and does nothing until all three exist.
constexpr int NameWidth = 150;
constexpr int NameTextSize = 12;
constexpr int StopSize = 35;
// Qt::Window makes the tile a separate window even when it has a parent.
constexpr Qt::WindowFlags TopFlags = Qt::Window | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint;

} // namespace

OpenClassVideoViewStudent::OpenClassVideoViewStudent(QString nickname, QString userId, QString, QSize size,
                                                     QWidget *parent, bool)
    : BaseVideoView(true, true, size, 1, std::move(nickname), std::move(userId), QString(), uint(-1), 2, parent)
{
    setWindowFlags(windowFlags() | TopFlags);

    auto *stopFace = new ButtonIcon(StopSize, StopSize);
    stopFace->setIcon(QPixmap(QStringLiteral(":/res/video/stop_lianmai.png"))
                          .scaled(StopSize, StopSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                      QPoint(0, 0));
    stopFace->paint();
    m_pStopButton = new ClickableLabel(this);
    m_pStopButton->setObjectName(QStringLiteral("stopButton"));
    m_pStopButton->setIcons(stopFace, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The constructor's userId parameter was moved into the base and hides the accessor of the
    // same name; this-> reaches the stored id.
    connect(m_pStopButton, &ClickableLabel::click, this, [this] { emit stopLianmai(this->userId()); });
    m_pStopButton->hide();

    // Once more: a parentless tile becomes its own window only now that its parts exist.
    setWindowFlags(windowFlags() | TopFlags);

    m_pVolumeBar = new ProgressBar(QStringLiteral(":/res/video/mic_volume_bg.png"),
                                   QStringLiteral(":/res/video/mic_volume.png"), this);
    m_pVolumeBar->setObjectName(QStringLiteral("volumeBar"));
    m_pVolumeBar->setProgress(10, 50);

    m_pNameLabel = new BGLabel(NameTextSize, this, Qt::AlignLeft | Qt::AlignVCenter, QRect(0, 0, NameWidth, 20));
    m_pNameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_pNameLabel->resize(NameWidth, 20);
    m_pNameLabel->setTextColor(Qt::white);
    m_pNameLabel->setText(elidedNickname(), false);

    setCanMove(true);
    // The caller owns the returned rectangle; a null one leaves the movement bounds unset.
    if (const std::unique_ptr<QRect> bounds(corekit::calcRecordingRect()); bounds)
        setRectOfCanMove(*bounds);
    layoutChildren();
}

OpenClassVideoViewStudent::~OpenClassVideoViewStudent() = default;

// Shared by the label and the layout, so the volume bar follows the text really shown, at most 150
// pixels wide.
QString OpenClassVideoViewStudent::elidedNickname() const
{
    return QFontMetrics(ButtonIcon::getFont(NameTextSize, QFont::Normal)).elidedText(nickname(), Qt::ElideRight, NameWidth);
}

void OpenClassVideoViewStudent::setVolume(int value, int total)
{
    if (!m_pVolumeBar)
        return;
    if (m_pVolumeBar->isHidden())
        m_pVolumeBar->show();
    m_pVolumeBar->setProgress(value, total);
}

// Nothing drawn here depends on the empower state.
void OpenClassVideoViewStudent::updateEmpowerState()
{
}

QPainterPath OpenClassVideoViewStudent::shapePath(int width, int height)
{
    QPainterPath path;
    path.addRect(0, 0, width, height);
    return path;
}

void OpenClassVideoViewStudent::layoutChildren()
{
    // A resize event can come before the constructor has made these parts.
    if (!m_pStopButton || !m_pNameLabel || !m_pVolumeBar)
        return;
    m_pStopButton->move((width() - m_pStopButton->width()) / 2, height() - m_pStopButton->height() - 40);
    m_pStopButton->raise();
    m_pNameLabel->move(15, height() - 30);
    const QFontMetrics metrics(ButtonIcon::getFont(NameTextSize, QFont::Normal));
    // The bar starts 10 pixels after the name: a name 40 pixels wide puts it at x 65 (15 + 40 +
    // 10).
    m_pVolumeBar->move(m_pNameLabel->x() + metrics.horizontalAdvance(elidedNickname()) + 10, m_pNameLabel->y() + 10);
}

void OpenClassVideoViewStudent::enterEvent(QEvent *)
{
    m_pStopButton->show();
}

void OpenClassVideoViewStudent::leaveEvent(QEvent *)
{
    m_pStopButton->hide();
}

void OpenClassVideoViewStudent::resizeEvent(QResizeEvent *event)
{
    layoutChildren();
    BaseVideoView::resizeEvent(event);
}

bool OpenClassVideoViewStudent::checkResizeViewValid(QPoint globalPos)
{
    return corekit::isPointInRecordingArea(globalPos);
}
