// The video mediator of the six-seat class (class type 2): it mirrors the server's picture of the
// RTC room (who is in it, who holds a seat, whose microphone or camera is forbidden, whose hand
// is up, who holds the grant), drives the RTC partner, the tiles, the tile strip and, for a
// teacher, the student management table; a teacher's client also publishes the window list.
#pragma once

#include "studentmanagementview.h"
#include "videomediatortyped.h"

#include <wirelink/rtcroomstageoutwindowinfo.h>
#include <wirelink/rtcroomwindowinfo.h>

#include <QMap>
#include <QMutex>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVector>

class AVideoWidget;
class KXVideoFrame;
class OVSixVideoView;
class QTimer;
class VideoListComponent;
struct ModuleViewInfo;
struct RtcHandsUp;
struct RtcRoomUserInfos;
struct RtcRoomWindowListChangeInfo;
struct RtcUserInfo;

// Threads: everything runs on the GUI thread except the partner's videoFrame, which comes on
// the engine's video thread and reaches a tile only under m_viewsMutex. Every write of the tile
// map holds that lock too; the tile changes made from the video thread are queued by the tile.
// After "leave_liveroom" the proxy is gone and requests are dropped.
class VideoMediator1V6 : public VideoMediatorTyped
{
    Q_OBJECT

public:
    explicit VideoMediator1V6(const QString &mediatorName = QStringLiteral("VideoMediator1V6"));
    ~VideoMediator1V6() override;

    void handleNotification(INotification *notification) override;

    // The seats: tiles made, bound to video and taken away; the lists the server sends.
    OVSixVideoView *addStageUser(stage_user_info *record, bool isStageOut);
    OVSixVideoView *makeOVSixVideoView(int userType, const QString &nickname, const QString &userId, const QString &windowId,
                                       int deviceType, uint channelUid, bool isStageOut);
    void setupAgoraVideoView(const QString &userId, uint uid, AVideoWidget *widget);
    void removeStageUser(const QString &userId);
    void procChangeWindowList(const RtcRoomWindowListChangeInfo &info);
    void procLeaveRoomBroadcast(const QString &userId);
    // The teacher's client decides who sits where.
    void teacherTakeStage();
    void stageUpUser(const QString &userId);
    void autoStageUp(const QString &userId);
    void stageDownUser(const QString &userId);
    void setAllUserStageDown();

    VideoListComponent *videoList() const { return m_pVideoList; }
    StudentManagementView *studentView() const { return m_pStudentView; }
    bool joinedRtcRoom() const { return m_joinedRtcRoom; }
    bool teacherMutedAll() const { return m_teacherMutedAll; }

public slots:
    void onOutStage(QString user_id, QString window_id, QPoint position);
    void onIntoStage(QString user_id, QString window_id);
    void onRearrange(QVector<RtcRoomWindowInfo> window_ids, QVector<RtcRoomStageOutWindowInfo> stageOutWindowInfos);
    void onOutStageWindowMove(QString user_id, QString window_id, QPoint position);
    void onUserStageUp(QString userId);
    void forbidUserMic(QString user_id, bool forbid);

protected:
    void initPartner() override;
    // A lost connection: every tile off its seat, the records gone, the join to be repeated.
    virtual void clearRoom();

private:
    // Room life (videomediator1v6.cpp).
    void onEnterLiveroom();
    void onLeaveLiveroom();
    void onLiveStatusChanged();
    void onReenterLiveroom();
    void onGrantBroadcast(const QString &userId, bool granted);
    void createStudentView();
    void createVideoListComponent();
    ModuleViewInfo videoListModule() const;
    bool ownIsTeacher() const;
    bool ownIsStudent() const;
    OVSixVideoView *tileOf(const QString &userId) const;
    void publishWindowList();

    // Users (videomediator1v6_users.cpp).
    void procJoinRtcRoomRes(const RtcRoomUserInfos &answer);
    void procJoinRtcRoomBroadcast(const RtcUserInfo &user);
    void procHandsUp(const RtcHandsUp &hand);
    void onHandsUpTimeout(const QString &userId);
    void notifyStudentButton(int state);
    void sendForbidMic(const QString &userId, bool forbid);
    void sendForbidVideo(const QString &userId, bool forbid);
    void grantUser(const QString &userId, bool granted);
    void withdrawGrant(const QString &userId, const QString &nickname);
    void rewardUser(const QString &userId);
    void connectTile(OVSixVideoView *tile);
    void onVideoFrame(const KXVideoFrame &frame, const QString &userId);
    QList<RtcUserInfo> userInfos() const;

    // Seats (videomediator1v6_seats.cpp).
    void applySeat(stage_user_info *record, const QString &windowId, bool stoodOut);
    void procJoinSeats(const RtcRoomUserInfos &answer);

    VideoListComponent *m_pVideoList = nullptr; // owned: made on "enter_liveroom", gone on "leave_liveroom"
    bool m_teacherMutedAll = false;
    QPointer<StudentManagementView> m_pStudentView; // a teacher's only; a child of the top widget
    bool m_joinedRtcRoom = false;
    QMap<QString, QTimer *> m_handsUpTimers; // children of the mediator
    QMutex m_viewsMutex;                     // held while a tile is made, removed or fed a frame
};
