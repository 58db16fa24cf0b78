// The video mediator of the open class (class type 3): the teacher's windows and co-streaming.
#pragma once

#include "screenlist.h"

#include <pulsekit/mediator.h>

#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>

class KXVideoFrame;
class OpenClassVideoView;
class OpenClassVideoViewStudent;
class SecondCameraSwitcher;
class SecondCameraView;
class TeaMicProgress;
class VideoPartnerAgora;
class VideoProxy;
struct HandsUpUserInfo;
struct PublicClassQueryHandsUpUserList;
struct PublicClassUserStageUpInfo;
struct QueryMediaStatusInfo;

// Registered as "VideoMediatorOpenClass" while an open-class room is entered; owns its proxy and,
// while co-streaming runs, its RTC partner. The teacher's camera goes out on the pusher's stream;
// co-streaming brings one picked student into an RTC channel with the teacher's voice, screen and
// sound. The mediator asks for the hands-up list every 2000 ms, lets down every other user it finds
// in the channel every 1500 ms and ends co-streaming by itself 120000 ms after the begin or the
// last let-down without a pick.
//
// Threads: everything runs on the GUI thread except the partner's videoFrame, which comes on the
// engine's video thread and reads the student window under m_lock. m_lock guards that pointer
// only: the GUI thread writes it under the lock and reads it without, and no notification, engine
// call or request runs under it. A student window that goes is forgotten under the lock and
// deleted later, never inside one of its own signals. After "leave_liveroom" the proxy is gone and
// requests are dropped.
class VideoMediatorOpenClass : public QObject, public Mediator
{
    Q_OBJECT

public:
    VideoMediatorOpenClass();
    ~VideoMediatorOpenClass() override;

    void handleNotification(INotification *notification) override;

    // Co-streaming: the begin with its second-screen check, and the end (userId: the current
    // student at the call). stopAtOnce sends the stop request now instead of 1000 ms later.
    void doBeginLianmai();
    void doEndLianmai(const QString &userId, bool stopAtOnce = false);
    void createTeacherViews();
    void removeTeacherViews();
    void hideWindowsForScreenshot(bool hide);
    // The partner's verdict; false without partner or without an area to share.
    bool setScreenSharing(bool on);
    void openStudentView(const QString &nickname, const QString &stageId, const QString &userId);
    void closeCurrentStudent();
    void closeStudentView();
    // The student window's user id; empty without one.
    QString currentStudentId() const;
    void markHandsUpList(PublicClassQueryHandsUpUserList &record) const;

    // The screens of the second-screen check and of the screen sharing (the desktop's by default).
    void setScreenSource(ScreenSource source);

    VideoProxy *proxy() const { return m_pProxy; }
    VideoPartnerAgora *partner() const { return m_pPartner; }
    OpenClassVideoView *teacherView() const { return m_pTeacherView; }
    OpenClassVideoViewStudent *studentView() const { return m_pStudentView; }
    SecondCameraSwitcher *secondCameraSwitcher() const { return m_pSecondCameraSwitcher; }
    SecondCameraView *secondCameraView() const { return m_pSecondCameraView; }
    TeaMicProgress *micProgress() const { return m_pMicProgress; }
    bool isLianmaiActive() const { return m_bLianmaiActive; }
    int handsUpPage() const { return m_nHandsUpPage; }
    QSet<QString> stagedUsers() const { return m_stagedUsers; }
    const QTimer *listTimer() const { return m_pListTimer; }
    const QTimer *checkTimer() const { return &m_checkTimer; }
    const QTimer *endTimer() const { return &m_endTimer; }

public slots:
    void onQueryUserListTimerOut();
    void onCheckLianmaiStudentStatus();
    void onTimerOutEndLianmai();
    void createPartner();
    void on_openSecondCamera(bool open);

private:
    struct Interest
    {
        const char *name;
        void (VideoMediatorOpenClass::*handler)(INotification *);
    };
    static const QVector<Interest> &interests();

    // The notifications, one handler each (videomediatoropenclass.cpp).
    void onEnterLiveroom(INotification *);
    void onChangeVideoBeautyValue(INotification *);
    void onChangeDeviceInOpen(INotification *);
    void onDoScreenshot(INotification *);
    void onEndScreenshot(INotification *);
    void onEnableBeauty(INotification *);
    void onLianMaiBtnClicked(INotification *);
    void onPickHandsUpUserToStage(INotification *);
    void onQueryHandsUpUserListReq(INotification *);
    void onLetStudentStageDown(INotification *);
    void onLeaveLiveroom(INotification *);
    void onLiveStatusChanged(INotification *);
    void onNothing(INotification *);
    void onStartStageUpRes(INotification *);
    void onUserStageUpBroadcast(INotification *);
    void onStageUserOffLine(INotification *);
    void onQueryHandsUpUserListRes(INotification *);
    void onStopLianmaiTask(INotification *);
    void onGetMediaDeviceStatus(INotification *);

    // Co-streaming (videomediatoropenclass_stage.cpp).
    void pickStudent(const HandsUpUserInfo &entry);
    void letCurrentStudentDown();
    void onStartAnswer();
    void onStudentOffline(const PublicClassUserStageUpInfo &record);
    void dropPartner();
    void onTeacherMicMuted(bool mute);
    // The student window's stop button: the let-down, as the hands-up list asks for it.
    void onStudentStopClicked();
    // On the engine's video thread.
    void onVideoFrame(const KXVideoFrame &frame, const QString &uid);
    void setStudentView(OpenClassVideoViewStudent *view);

    QString stageId() const;
    // The teacher's channel uid: the own user id as a decimal number.
    static uint teacherUid();
    // The requests, dropped once the proxy is gone.
    void letUserStageDown(const QString &userId);
    void withProxy(const std::function<void(VideoProxy *)> &request) const;

    OpenClassVideoView *m_pTeacherView = nullptr;         // owned; no parent
    VideoProxy *m_pProxy;                                 // owned
    OpenClassVideoViewStudent *m_pStudentView = nullptr;  // owned, no parent; written under m_lock
    SecondCameraSwitcher *m_pSecondCameraSwitcher = nullptr; // a child of the top widget
    SecondCameraView *m_pSecondCameraView = nullptr;      // a child of the top widget
    int m_nHandsUpPage = 1;
    QTimer *m_pListTimer;                                 // child
    int m_nStudentX = 0;
    int m_nStudentY = 0;
    VideoPartnerAgora *m_pPartner = nullptr;              // owned; only while co-streaming runs
    bool m_bLianmaiActive = false;
    QMutex m_lock;                                        // guards m_pStudentView
    QSet<QString> m_stagedUsers;
    TeaMicProgress *m_pMicProgress = nullptr;             // owned; no parent
    QTimer m_checkTimer;
    QTimer m_endTimer;
    ScreenSource m_screens = &ScreenList::desktop;
};
