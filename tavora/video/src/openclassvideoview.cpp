// The teacher camera window.
#include "openclassvideoview.h"

#include "camerabg.h"
#include "miccamerabtn.h"

#include <video/kxcameraview.h>

#include <common/bglabel.h>
#include <common/screens.h>
#include <corekit/buttonicon.h>
#include <corekit/datasingleton.h>
#include <corekit/globalenum.h>
#include <pusherlink/devicesetting.h>

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPixmap>

#include <memory>

namespace {

// Floats the teacher's camera preview with the name, a logo, two switches that appear on hover and
// a mirror menu. The selected state of each switch is where its mute is kept: the click slots
// invert it through the same setters the owner can call, then emit both states together. Size
// changes run through setTileSize, which resizes the window and has layoutChildren place and
// restack the parts. The constructor therefore makes the parts first and sets the size afterwards.
constexpr int NameWidth = 90;
constexpr int NameTextSize = 12;

MicCameraBtn *makeSwitch(QWidget *parent, const char *name, const QString &normal, const QString &selected)
{
    auto *button = new MicCameraBtn(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcons(normal, QString(), QString(), selected, QString(), QString(), QString());
    return button;
}

} // namespace

OpenClassVideoView::OpenClassVideoView(const QSize &size, const QString &nickname, QWidget *parent, bool)
    : BaseResizeDialog(parent, size, true, true)
{
    m_pLogoLabel = new QLabel(this);
    m_pLogoLabel->setObjectName(QStringLiteral("logoLabel"));
    m_pLogoLabel->setFixedSize(91, 46);
    m_pLogoLabel->setPixmap(QPixmap(QStringLiteral(":/res/video/logo.png")));
    m_pLogoLabel->move(10, 10);

    m_pNameLabel = new BGLabel(NameTextSize, this, Qt::AlignLeft | Qt::AlignVCenter, QRect(0, 0, NameWidth, 20));
    m_pNameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_pNameLabel->resize(NameWidth, 20);
    m_pNameLabel->setTextColor(Qt::white);
    m_strName = nickname;
    // Measured with the label's own text size, so the cut name fits the 90 pixels; m_strName keeps
    // the full one.
    m_pNameLabel->setText(QFontMetrics(ButtonIcon::getFont(NameTextSize, QFont::Normal))
                              .elidedText(m_strName, Qt::ElideRight, NameWidth),
                          false);

    setCanMove(true);
    // The returned rectangle belongs to the caller, hence the unique_ptr; when there is none, no
    // bounds are set for moving.
    if (const std::unique_ptr<QRect> bounds(corekit::calcRecordingRect()); bounds)
        setRectOfCanMove(*bounds);

    m_pCameraView = new KXCameraView(this);
    m_pCameraView->setCaptureSize(640, 480);
    DeviceSetting::instance()->applyBeautyTo(m_pCameraView);
    setCameraDevice(DeviceSetting::instance()->selectedCameraName());

    buildMenu();
    m_pCameraView->show();
    m_pCameraView->lower();

    m_pMicButton = makeSwitch(this, "micButton", QStringLiteral(":/res/video/mic_unmute.png"),
                              QStringLiteral(":/res/video/mic_mute.png"));
    m_pCameraButton = makeSwitch(this, "cameraButton", QStringLiteral(":/res/video/camera_unmute.png"),
                                 QStringLiteral(":/res/video/camera_mute.png"));
    connect(m_pMicButton, &ClickableLabel::click, this, &OpenClassVideoView::slot_micClicked);
    connect(m_pCameraButton, &ClickableLabel::click, this, &OpenClassVideoView::slot_cameraClicked);

    m_pCameraBackground = new CameraBG(this);
    m_pCameraBackground->setObjectName(QStringLiteral("cameraBackground"));

    // Has to follow the making of the switches and the camera-off picture, because layoutChildren
    // returns early until they exist.
    setTileSize(size);
    setMinMax(0.65, 2);
    m_pMicButton->hide();
    m_pCameraButton->hide();
    setWindowTitle(QStringLiteral("TeacherCameraWindow"));
}

// Deleting a child takes it off the window's child list, so the base class does not delete it a
// second time.
OpenClassVideoView::~OpenClassVideoView()
{
    // Before the window's parts go: the preview's grabber still delivers frames to it.
    delete m_pCameraView;
}

void OpenClassVideoView::buildMenu()
{
    m_pContextMenu = new QMenu(this);
    m_pContextMenu->setObjectName(QStringLiteral("mirrorMenu"));
    auto *group = new QActionGroup(m_pContextMenu);
    group->setExclusive(true);
    group->addAction(tr("vertical"))->setData(QStringLiteral("v"));
    group->addAction(tr("horizontal"))->setData(QStringLiteral("h"));
    m_pContextMenu->addActions(group->actions());
    // The entry's data, not its translated text, picks the direction. The actions are not
    // checkable, so the menu shows no tick for the current mirroring.
    connect(group, &QActionGroup::triggered, this, [this](QAction *action) {
        if (!m_pCameraView)
            return;
        const QString data = action->data().toString();
        if (data == QLatin1String("v"))
            m_pCameraView->toggleMirrorVertical();
        else if (data == QLatin1String("h"))
            m_pCameraView->toggleMirrorHorizontal();
    });
}

void OpenClassVideoView::setBeautyValue(int type, float value)
{
    if (!m_pCameraView)
        return;
    // The fraction is dropped, not rounded: 0.456 becomes 45. A type outside 1 to 4 is ignored.
    const int level = int(value * 100);
    switch (type) {
    case 1:
        m_pCameraView->setBeauty(level);
        break;
    case 2:
        m_pCameraView->setBrightness(level);
        break;
    case 3:
        m_pCameraView->setRuddy(level);
        break;
    case 4:
        m_pCameraView->setFineness(level);
        break;
    default:
        break;
    }
}

void OpenClassVideoView::setBeautyEnabled(bool enabled)
{
    if (m_pCameraView)
        m_pCameraView->setBeautyEnabled(enabled);
}

void OpenClassVideoView::setCameraDevice(QString cameraName)
{
    if (!m_pCameraView) {
        m_pCameraView = new KXCameraView(this);
        m_pCameraView->show();
        m_pCameraView->lower();
        // A preview made here has no geometry yet; the layout fits it inside the border and keeps
        // the switches above it.
        layoutChildren();
    }
    m_pCameraView->openCamera(cameraName, true);
    DeviceSetting::instance()->applyBeautyTo(m_pCameraView);
}

// Emits even when the state stays the same, so a handler of sigMuteTeaMic that calls this directly
// would loop.
void OpenClassVideoView::setTeacherMicMuted(bool muted)
{
    m_pMicButton->setSelect(muted);
    emit sigMuteTeaMic(muted);
}

void OpenClassVideoView::setTeacherCameraMuted(bool muted)
{
    m_pCameraButton->setSelect(muted);
    m_pCameraBackground->setVisible(muted);
}

bool OpenClassVideoView::isTeacherMicMuted() const
{
    return m_pMicButton->getSelect();
}

void OpenClassVideoView::showOnTop()
{
    // Changing the window flags hides a widget in Qt, so the show() below is needed even if the
    // window was visible.
    setWindowFlags(windowFlags() | Qt::Window | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    show();
}

// The class handles no resize event itself, so a plain resize() would leave the parts at their old
// places.
void OpenClassVideoView::setTileSize(QSize size)
{
    resize(size);
    layoutChildren();
}

void OpenClassVideoView::setViewGeometry(int x, int y, int, int)
{
    move(x, y);
}

// At 320 x 180 the preview gets 316 x 176 at (2, 2), the name stands at y 150, the camera switch
// at x 290 and the microphone switch at x 260.
void OpenClassVideoView::layoutChildren()
{
    // Parts not made yet (during construction) are laid out by the constructor's own call.
    if (!m_pMicButton || !m_pCameraBackground)
        return;
    const int w = width();
    const int h = height();
    if (m_pCameraView)
        m_pCameraView->setGeometry(m_nBorder, m_nBorder, w - 2 * m_nBorder, h - 2 * m_nBorder);
    m_pNameLabel->move(15, h - 30);
    m_pCameraButton->move(w - 30, 10);
    m_pMicButton->move(w - 60, 10);
    m_pCameraBackground->setGeometry(rect());
    m_pCameraBackground->setVisible(m_pCameraButton->getSelect());
    // The camera-off picture fills the whole window, so the switches and the name must be raised
    // to stay above it.
    m_pCameraButton->raise();
    m_pMicButton->raise();
    m_pNameLabel->raise();
}

// One click sends two signals: sigMuteTeaMic from the setter, then the pair with the new state.
// The camera click sends just the pair.
void OpenClassVideoView::slot_micClicked()
{
    setTeacherMicMuted(!m_pMicButton->getSelect());
    emit sigMuteTeaMicCamera(m_pMicButton->getSelect(), m_pCameraButton->getSelect());
}

void OpenClassVideoView::slot_cameraClicked()
{
    setTeacherCameraMuted(!m_pCameraButton->getSelect());
    emit sigMuteTeaMicCamera(m_pMicButton->getSelect(), m_pCameraButton->getSelect());
}

void OpenClassVideoView::mousePressEvent(QMouseEvent *event)
{
    BaseResizeDialog::mousePressEvent(event);
    raise();
}

void OpenClassVideoView::mouseReleaseEvent(QMouseEvent *event)
{
    BaseResizeDialog::mouseReleaseEvent(event);
}

void OpenClassVideoView::mouseMoveEvent(QMouseEvent *event)
{
    BaseResizeDialog::mouseMoveEvent(event);
}

void OpenClassVideoView::enterEvent(QEvent *)
{
    m_pMicButton->show();
    m_pCameraButton->show();
}

void OpenClassVideoView::leaveEvent(QEvent *)
{
    m_pMicButton->hide();
    m_pCameraButton->hide();
}

// Outside the open class a right click does nothing. popup returns at once, so the choice arrives
// later through the action group's signal.
void OpenClassVideoView::contextMenuEvent(QContextMenuEvent *event)
{
    if (DataSingleton::Instance()->getClassType() != GlobalEnum::ClassTypeOpen || !m_pContextMenu)
        return;
    m_pContextMenu->popup(event->globalPos());
}

bool OpenClassVideoView::checkResizeViewValid(QPoint globalPos)
{
    return corekit::isPointInRecordingArea(globalPos);
}

// Goes through setTileSize so that the parts are laid out again with the new size.
void OpenClassVideoView::resizeView(QSize size)
{
    setTileSize(size);
}
