// The six-seat tile: its parts, setters and tool bar; the buttons' clicks are in
// ovsixvideoview_buttons.cpp.
#include "ovsixvideoview.h"

#include "bottombar.h"

#include <corekit/buttonicon.h>
#include <corekit/clickablelabel.h>
#include <corekit/kxutil.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QTimer>

namespace {

// Builds the six-seat tile: marks at the top, a bottom bar, and a tool bar placed just below the
// tile's own area. m_tileSize holds the size without the tool bar; on a teacher's client hovering
// makes the widget taller so that the bar comes into view, and leaving restores m_tileSize. A tile
// of user type 1 gets empower and gift buttons and a score badge, the others a forbid-all button
// instead. Most setters show a state at once, while live status, device type and grant user are
// just stored for later updates.
constexpr int Border = 2;
// Room for the tool bar, which starts 1 pixel below the tile and is 40 high.
constexpr int ToolBarGrowth = 45;
constexpr int HandsUpMs = 2000;

// The state is shown by exchanging the pictures, not by selecting the button, so the selected
// places stay empty.
void setEmpowerPictures(ClickableLabel *button, bool authorised)
{
    const QString stem = authorised ? QStringLiteral(":/res/video/forbidempower6_") : QStringLiteral(":/res/video/empower6_");
    button->setIcons(stem + QStringLiteral("normal.png"), stem + QStringLiteral("hover.png"),
                     stem + QStringLiteral("press.png"), QString(), QString(), QString(), QString());
}

// Each stem is completed to three pictures: ":/res/video/gift6_" gives gift6_normal.png,
// gift6_hover.png and gift6_press.png. An empty selected stem must give empty paths, not a bare
// "normal.png".
ClickableLabel *makeButton(QWidget *parent, const QString &name, const QString &unselected, const QString &selected)
{
    auto *button = new ClickableLabel(parent);
    button->setObjectName(name);
    const auto faces = [](const QString &stem) {
        return QStringList{stem + QStringLiteral("normal.png"), stem + QStringLiteral("hover.png"),
                           stem + QStringLiteral("press.png")};
    };
    const QStringList off = faces(unselected);
    const QStringList on = selected.isEmpty() ? QStringList{QString(), QString(), QString()} : faces(selected);
    button->setIcons(off[0], off[1], off[2], on[0], on[1], on[2], QString());
    return button;
}

QLabel *makeMark(QWidget *parent, const QString &name, const QString &picture)
{
    auto *mark = new QLabel(parent);
    mark->setObjectName(name);
    mark->setPixmap(QPixmap(picture));
    mark->setFixedSize(45, 45);
    return mark;
}

} // namespace

OVSixVideoView::OVSixVideoView(QSize size, int userType, QString nickname, QString userId, QString windowId,
                               int deviceType, QWidget *parent, uint channelUid)
    : BaseVideoView(true, false, size, userType, std::move(nickname), std::move(userId), std::move(windowId),
                    channelUid, Border, parent)
    , m_studentTile(userType == 1)
    , m_deviceType(deviceType)
{
    buildTile();
    // Needs the badge that buildTile makes for a student's tile.
    setScore(0);
    // The base set its size before this tile's parts existed.
    setTileSize(size);
}

OVSixVideoView::~OVSixVideoView() = default;

void OVSixVideoView::buildTile()
{
    m_pWhiteBackground = new QLabel(this);
    m_pWhiteBackground->setObjectName(QStringLiteral("whiteBackground"));
    m_pToolBarBackground = new QLabel(this);
    m_pToolBarBackground->setObjectName(QStringLiteral("toolBarBackground"));
    m_pToolBarBackground->hide();

    m_pMarksBar = new QWidget(this);
    m_pMarksBar->setObjectName(QStringLiteral("marksBar"));
    auto *marks = new QHBoxLayout(m_pMarksBar);
    marks->setContentsMargins(2, 2, 2, 2);
    // The stretching spacer pushes the marks to the right edge.
    marks->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pEmpowerMark = makeMark(m_pMarksBar, QStringLiteral("empowerMark"), QStringLiteral(":/res/video/empower_big.png"));
    m_pEmpowerMark->setVisible(isAuthorised());
    marks->addWidget(m_pEmpowerMark);
    m_pHandsUpMark = makeMark(m_pMarksBar, QStringLiteral("handsUpMark"), QStringLiteral(":/res/video/handsup_big.png"));
    m_pHandsUpMark->hide();
    marks->addWidget(m_pHandsUpMark);

    buildToolBar();

    if (m_studentTile) {
        m_pScoreBadge = new ClickableLabel(this);
        m_pScoreBadge->setObjectName(QStringLiteral("scoreBadge"));
        auto *badge = new ButtonIcon(52, 20);
        badge->setIcon(QStringLiteral(":/res/video/1v6haixing_score.png"), QPoint(0, 0));
        badge->paint();
        m_pScoreBadge->setIcons(badge, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        m_pScoreBadge->move(10, 10);
    }

    m_pVideoOffOverlay = new QLabel(this);
    m_pVideoOffOverlay->setObjectName(QStringLiteral("videoOffOverlay"));
    m_pVideoOffOverlay->hide();
    // layoutTile takes this bar as the sign that the tile is built, so the marks bar, the tool bar
    // and its buttons have to be made before it.
    m_pBottomBar = new BottomBar(userId(), nickname(), width(), this);
    m_pHandsUpTimer = new QTimer(this);
    connect(m_pHandsUpTimer, &QTimer::timeout, this, &OVSixVideoView::slot_handsUpTimeout);
}

void OVSixVideoView::buildToolBar()
{
    m_pToolBar = new QWidget(this);
    m_pToolBar->setObjectName(QStringLiteral("toolBar"));
    auto *row = new QHBoxLayout(m_pToolBar);
    row->setContentsMargins(5, 5, 5, 5);
    row->addSpacerItem(new QSpacerItem(10, 50, QSizePolicy::Expanding, QSizePolicy::Minimum));
    if (m_studentTile) {
        m_pEmpower = new ClickableLabel(m_pToolBar);
        m_pEmpower->setObjectName(QStringLiteral("empowerButton"));
        setEmpowerPictures(m_pEmpower, isAuthorised());
        // Stays off until layoutTile or showToolBar has checked the device type.
        m_pEmpower->setEnabled(false);
        row->addWidget(m_pEmpower);
        m_pGift = makeButton(m_pToolBar, QStringLiteral("giftButton"), QStringLiteral(":/res/video/gift6_"), QString());
        row->addWidget(m_pGift);
    } else {
        m_pForbidAll = makeButton(m_pToolBar, QStringLiteral("forbidAllButton"),
                                  QStringLiteral(":/res/video/forbidallmicrophone_"),
                                  QStringLiteral(":/res/video/allmicrophone_"));
        row->addWidget(m_pForbidAll);
    }
    m_pVideo = new ClickableLabel(m_pToolBar);
    m_pVideo->setObjectName(QStringLiteral("videoButton"));
    const QString off = QStringLiteral(":/res/video/video_mute.png");
    const QString on = QStringLiteral(":/res/video/video_normal.png");
    m_pVideo->setIcons(off, off, off, on, on, on, QString());
    row->addWidget(m_pVideo);
    m_pMicrophone = makeButton(m_pToolBar, QStringLiteral("microphoneButton"),
                               QStringLiteral(":/res/video/forbidmicrophone_"), QStringLiteral(":/res/video/microphone_"));
    row->addWidget(m_pMicrophone);
    // Together with the spacer at the front, this keeps the buttons in the middle.
    row->addSpacerItem(new QSpacerItem(10, 50, QSizePolicy::Expanding, QSizePolicy::Minimum));
    connectButtons();
}

// This is the type of the user at this client, not of the one shown in the tile. It must be stored
// before the bottom bar is told, since isTeacherClient reads it.
void OVSixVideoView::setLocalUserType(int userType)
{
    m_localUserType = userType;
    setCanMove(userType != 1);
    m_pBottomBar->setTeacherClient(isTeacherClient());
}

// The buttons are not touched here; they follow at the next layout or hover.
void OVSixVideoView::setLiveStatus(int liveStatus)
{
    m_liveStatus = liveStatus;
}

void OVSixVideoView::setDeviceType(int deviceType)
{
    m_deviceType = deviceType;
}

// The mark and the button's pictures stay as they are until updateEmpowerState compares the new id
// with the tile's.
void OVSixVideoView::setGrantUser(QString userId)
{
    m_grantUser = std::move(userId);
}

void OVSixVideoView::setScore(int score)
{
    m_score = score;
    // Tiles without a badge still keep the score.
    if (!m_pScoreBadge)
        return;
    ClickableLabel::TextInfo text;
    text.text = QString::number(score);
    text.pos = QPoint(22, 3);
    text.fontSize = 9;
    text.width = 20;
    text.height = 12;
    text.color = QColor(QStringLiteral("#7F6A32"));
    m_pScoreBadge->setText(text, ClickableLabel::NormalIcon, true, Qt::AlignCenter);
}

void OVSixVideoView::setMicMuted(bool muted)
{
    m_pBottomBar->setMute(muted);
    // A disabled microphone button is not shown as selected, though the bottom bar still shows the
    // mute. Enabling the button later does not select it, so the mute has to be set again after
    // that.
    m_pMicrophone->setSelect(muted && m_pMicrophone->isEnabled());
}

void OVSixVideoView::setVideoMuted(bool muted)
{
    m_pVideo->setSelect(muted);
    m_pVideoOffOverlay->setVisible(muted);
}

void OVSixVideoView::setForbidAllSelected(bool selected)
{
    if (m_pForbidAll)
        m_pForbidAll->setSelect(selected);
}

void OVSixVideoView::setEmpowerMarkVisible(bool visible)
{
    m_pEmpowerMark->setVisible(visible);
}

void OVSixVideoView::updateEmpowerIcon(bool authorised)
{
    if (m_pEmpower)
        setEmpowerPictures(m_pEmpower, authorised);
}

// Works out the state from the stored grant user, whereas updateEmpowerIcon and
// setEmpowerMarkVisible show the flag they are given.
void OVSixVideoView::updateEmpowerState()
{
    const bool authorised = isAuthorised();
    if (m_pEmpower)
        setEmpowerPictures(m_pEmpower, authorised);
    m_pEmpowerMark->setVisible(authorised);
}

// The authorised flag is shown but not stored, so a later updateEmpowerState can replace it with
// the grant user's answer.
void OVSixVideoView::setUserState(bool micMuted, bool videoMuted, bool authorised)
{
    setMicMuted(micMuted);
    setVideoMuted(videoMuted);
    setEmpowerMarkVisible(authorised);
    updateEmpowerIcon(authorised);
}

void OVSixVideoView::setMicButtonEnabled(bool enabled)
{
    m_pMicrophone->setEnabled(enabled);
}

void OVSixVideoView::setVolume(int value, int maximum)
{
    m_pBottomBar->setVolume(value, maximum);
}

void OVSixVideoView::showHandsUp(bool automatic)
{
    m_pHandsUpMark->show();
    // Starting a running timer begins its 2 seconds anew, so a repeated automatic call keeps the
    // mark up longer.
    if (automatic)
        m_pHandsUpTimer->start(HandsUpMs);
}

// While locked, entering and leaving do not change the bar. Unlocking does not hide it; the next
// leave event does.
void OVSixVideoView::setHoverLocked(bool locked)
{
    m_hoverLocked = locked;
    if (locked)
        showToolBar();
}

bool OVSixVideoView::isTeacherTile() const
{
    return !m_studentTile;
}

QSize OVSixVideoView::tileSize() const
{
    return m_tileSize;
}

void OVSixVideoView::setTileSize(QSize size)
{
    // Stored before the base resizes the tile, because a resize event leads to layoutTile, which
    // reads it.
    m_tileSize = size;
    BaseVideoView::setTileSize(size);
    const int w = size.width();
    const int h = size.height();
    m_pToolBar->resize(w, 40);
    m_pMarksBar->resize(w, 55);

    // The label keeps its own copy of the pixmap, so this one can go at the end of the method.
    std::unique_ptr<QPixmap> overlay(kxutil::NinePatch(QStringLiteral(":/res/video/video_mute_bg.png"), 10, 10, w, h));
    m_pVideoOffOverlay->setPixmap(*overlay);
    m_pVideoOffOverlay->resize(w, h);

    m_pToolBarPicture.reset(kxutil::NinePatch(QStringLiteral(":/res/video/video_bottom.png"), 10, 10, w, 50));
    // At least 1 x 1, since a pixmap of size 0 is null and cannot be filled.
    QPixmap white(qMax(w, 1), qMax(h, 1));
    white.fill(Qt::white);
    m_pWhiteBackground->setPixmap(white);
    m_pWhiteBackground->resize(w, h);
    m_pWhiteBackground->lower();
    m_pToolBarBackground->setPixmap(*m_pToolBarPicture);
    m_pToolBarBackground->resize(m_pToolBarPicture->size());
    // Lowered after the white background and so beneath it.
    m_pToolBarBackground->lower();
    // Called directly as well, because setting a size the widget already has brings no resize
    // event.
    layoutTile();
}

QPainterPath OVSixVideoView::shapePath(int width, int height)
{
    QPainterPath path;
    path.addRect(0, 0, width, height);
    return path;
}

void OVSixVideoView::enterEvent(QEvent *event)
{
    BaseVideoView::enterEvent(event);
    // Recorded even while the hover is locked, as mouseReleaseEvent depends on it.
    m_hovering = true;
    if (!m_hoverLocked)
        showToolBar();
}

void OVSixVideoView::leaveEvent(QEvent *event)
{
    BaseVideoView::leaveEvent(event);
    m_hovering = false;
    if (!m_hoverLocked)
        hideToolBar();
}

void OVSixVideoView::resizeEvent(QResizeEvent *event)
{
    BaseVideoView::resizeEvent(event);
    layoutTile();
}

void OVSixVideoView::mouseReleaseEvent(QMouseEvent *event)
{
    BaseVideoView::mouseReleaseEvent(event);
    // Asks for the grown size again after the base has handled the release, as long as the pointer
    // is inside.
    if (m_hovering && isTeacherClient())
        growForToolBar();
}

void OVSixVideoView::layoutTile()
{
    // Resize events reach the tile while the base builds it, before these parts exist.
    if (!m_pBottomBar)
        return;
    // Uses the tile's height rather than the widget's, so the bars keep their places while the
    // widget is grown.
    const int h = m_tileSize.height();
    m_pToolBar->move(0, h + 1);
    m_pMarksBar->move(0, 0);
    if (m_pEmpower)
        m_pEmpower->setEnabled(m_liveStatus == 1 && deviceCanBeAuthorised());
    if (m_pGift)
        m_pGift->setEnabled(m_liveStatus == 1);
    m_pBottomBar->setBarWidth(width());
    m_pBottomBar->move(0, h - m_pBottomBar->height() - 2);
}

void OVSixVideoView::showToolBar()
{
    // Grown first: the resize lays the tile out, and the hover's own rule for the buttons holds.
    if (isTeacherClient())
        growForToolBar();
    // Unlike layoutTile, this does not ask for live status 1: with status 0 and device type 1 the
    // layout turns the button off and the hover turns it on.
    if (m_pEmpower)
        m_pEmpower->setEnabled(deviceCanBeAuthorised());
    if (m_pGift)
        m_pGift->setEnabled(m_liveStatus == 1);
}

void OVSixVideoView::hideToolBar()
{
    if (!isTeacherClient())
        return;
    m_pToolBarBackground->hide();
    // Shrinking brings a resize event, and with it layoutTile's stricter rule for the empower
    // button.
    resize(m_tileSize);
}

// Counts from m_tileSize, so repeated calls do not add up: a 240 x 180 tile becomes 240 x 225,
// with the background at y 180 and the tool bar at 181.
void OVSixVideoView::growForToolBar()
{
    resize(m_tileSize.width(), m_tileSize.height() + ToolBarGrowth);
    m_pToolBarBackground->move(0, m_tileSize.height());
    m_pToolBarBackground->show();
}

bool OVSixVideoView::isTeacherClient() const
{
    return m_localUserType == 3;
}

// The empty test keeps a tile without a user id from matching when nobody is granted.
bool OVSixVideoView::isAuthorised() const
{
    return !m_grantUser.isEmpty() && m_grantUser == userId();
}

bool OVSixVideoView::deviceCanBeAuthorised() const
{
    return m_deviceType == 0 || m_deviceType == 1 || m_deviceType == 2;
}

void OVSixVideoView::slot_handsUpTimeout()
{
    m_pHandsUpMark->hide();
    // The timer repeats by default; without the stop, autoHandsDown would be sent again every 2
    // seconds.
    m_pHandsUpTimer->stop();
    emit autoHandsDown(userId());
}
