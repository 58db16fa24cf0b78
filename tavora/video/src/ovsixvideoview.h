// The video tile of the six-seat class: a student's tile or the teacher's own, with its tool bar.
#pragma once

#include "basevideoview.h"

#include <QSize>
#include <QString>

#include <memory>

class BottomBar;
class ClickableLabel;
class QLabel;
class QPixmap;
class QTimer;

// A student's tile carries the score badge and, in the tool bar, the teacher's authorise, reward,
// microphone and camera buttons for that student; the teacher's own tile mutes all students,
// the teacher's microphone and camera. The tool bar stands below the video and shows while a
// teacher's client hovers over the tile (the tile grows to take it in).
//
// The owner hands in what the tile knows of the room: the logged-in user's type, the live status,
// the grant holder and the device type. Buttons change their own selection on a click only where
// stated; the server's answer comes back through the setters.
class OVSixVideoView : public BaseVideoView
{
    Q_OBJECT

public:
    // The six-seat mediator passes the small tile size and no parent.
    OVSixVideoView(QSize size, int userType, QString nickname, QString userId, QString windowId, int deviceType,
                   QWidget *parent, uint channelUid);
    ~OVSixVideoView() override;

    // The room's state as the owner knows it.
    // The logged-in user's type (1 student, 2 assistant, 3 teacher): a student cannot drag the
    // tile, and only a teacher's client shows the tool bar and the "mute" label.
    void setLocalUserType(int userType);
    void setLiveStatus(int liveStatus);
    void setDeviceType(int deviceType);
    // The user holding the grant (empty for nobody); updateEmpowerState applies it.
    void setGrantUser(QString userId);

    void setScore(int score);
    void setMicMuted(bool muted);
    void setVideoMuted(bool muted);
    void setForbidAllSelected(bool selected);
    void setEmpowerMarkVisible(bool visible);
    void updateEmpowerIcon(bool authorised);
    void updateEmpowerState() override;
    // setMicMuted, setVideoMuted, setEmpowerMarkVisible and updateEmpowerIcon, in this order.
    void setUserState(bool micMuted, bool videoMuted, bool authorised);
    void setMicButtonEnabled(bool enabled);
    void setVolume(int value, int maximum);
    // Shows the hands-up mark; automatic takes it down after 2000 ms with autoHandsDown.
    void showHandsUp(bool automatic);
    // While locked, entering and leaving keep the tool bar; locking shows it at once.
    void setHoverLocked(bool locked);
    bool isTeacherTile() const;
    QSize tileSize() const;

    void setTileSize(QSize size) override;
    QPainterPath shapePath(int width, int height) override;

signals:
    void award(QString strUserName, QString user_id);
    void empower(QString user_id, QString strUserName, QString strAvatarUrl, bool up);
    void forbid(QString user_id, QString strUserName, uint agoraid, bool forbid);
    void forbidAll(bool forbid);
    void videoMute(QString userId, QString strUserName, uint agoraid, bool mute);
    void autoHandsDown(QString userId);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private slots:
    void slot_giftClicked();
    void slot_empowerClicked();
    void slot_forbidAllClicked();
    void slot_microphoneClicked();
    void slot_videoClicked();
    void slot_handsUpTimeout();

private:
    void buildTile();
    void buildToolBar();
    void connectButtons();
    void layoutTile();
    void showToolBar();
    void hideToolBar();
    void growForToolBar();
    bool isTeacherClient() const;
    bool isAuthorised() const;
    bool deviceCanBeAuthorised() const;
    void showTip(ClickableLabel *button, const QString &text);

    bool m_studentTile;
    bool m_hovering = false;
    int m_score = 0;
    int m_deviceType;
    int m_localUserType = 0;
    int m_liveStatus = 0;
    QString m_grantUser;
    ClickableLabel *m_pScoreBadge = nullptr;    // child, student tile only
    ClickableLabel *m_pMicrophone = nullptr;    // child
    ClickableLabel *m_pForbidAll = nullptr;     // child, teacher's own tile only
    ClickableLabel *m_pVideo = nullptr;         // child
    ClickableLabel *m_pEmpower = nullptr;       // child, student tile only
    ClickableLabel *m_pGift = nullptr;          // child, student tile only
    BottomBar *m_pBottomBar = nullptr;          // child
    std::unique_ptr<QPixmap> m_pToolBarPicture; // made anew on every size change
    QLabel *m_pWhiteBackground = nullptr;       // child
    QLabel *m_pToolBarBackground = nullptr;     // child
    QTimer *m_pHandsUpTimer = nullptr;          // child
    QLabel *m_pVideoOffOverlay = nullptr;       // child
    QWidget *m_pToolBar = nullptr;              // child
    QWidget *m_pMarksBar = nullptr;             // child
    QSize m_tileSize;
    QLabel *m_pEmpowerMark = nullptr;           // child
    QLabel *m_pHandsUpMark = nullptr;           // child
    bool m_hoverLocked = false;
};
