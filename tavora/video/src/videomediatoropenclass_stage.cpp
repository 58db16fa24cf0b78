// The open class's video mediator: co-streaming, from the begin through picks and let-downs to the end.
#include "videomediatoropenclass.h"

#include "avideowidget.h"
#include "kxvideoframe.h"
#include "openclassrules.h"
#include "openclassvideoview.h"
#include "openclassvideoviewstudent.h"
#include "videointerests.h"
#include "videopartneragora.h"
#include "videoproxy.h"

#include <video/videonotifications.h>

#include <app/appnotifications.h>
#include <app/moduleids.h>
#include <app/moduleviewinfo.h>
#include <app/notify.h>
#include <chat/chatnotifications.h>
#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/functionmodulestatus.h>
#include <corekit/kxconfirmdialog.h>
#include <ppt/pptnotifications.h>
#include <wirelink/handsupuserinfo.h>
#include <wirelink/publicclassqueryhandsupuserlist.h>
#include <wirelink/publicclassuserstageupinfo.h>

#include <QMutexLocker>
#include <QPair>
#include <QRect>
#include <QtDebug>

namespace {

constexpr int kEndAfterMs = 120000;
constexpr int kCheckEveryMs = 1500;
constexpr int kListEveryMs = 2000;
// Shared by two delays: from the join to the start of screen sharing, and from the end of
// co-streaming to its stop request.
constexpr int kDelayMs = 1000;
constexpr int kPageSize = 20;
constexpr int kStudentSize[] = {320, 240};
constexpr int kVolumeTotal = 300;

// The body points at this call's own parameter, so it is valid only until the function returns; a
// receiver that needs the value later has to copy it. The same holds for the two helpers below.
void sendBeginOrEnd(bool status)
{
    notify::send<notify::BeiginOrEndLianmaiStatus>(&status);
}

void sendLianmaiTab(int shown)
{
    notify::send<notify::HideOrShowLianmaiTab>(&shown);
}

void sendStudentWindow(const QString &userId, bool opened)
{
    QPair<QString, bool> change(userId, opened);
    notify::send<notify::PublicClassLianMaiSuccessOrEnd>(&change);
}

void reportAction(const QString &function, const QString &text)
{
    CoreKit::Instance()->logReport_ACTION({function, text});
}

} // namespace

// -- begin and end ---------------------------------------------------------------------------

void VideoMediatorOpenClass::onLianMaiBtnClicked(INotification *notification)
{
    const int *value = notify::bodyOf<notify::LianMaiBtnClicked>(notification);
    if (!value)
        return;
    // 0 ends co-streaming and any other value begins it. The student is read at the click, while
    // the window that holds the id is still open.
    if (*value == 0)
        doEndLianmai(currentStudentId());
    else
        doBeginLianmai();
}

void VideoMediatorOpenClass::onStopLianmaiTask(INotification *)
{
    doEndLianmai(currentStudentId());
}

// The screen check comes before any change of state, so a refused begin has no timer, flag or
// request of its own to undo. After a pass this only asks the server to start the stage; the
// partner, the tab and the list polling wait for the answer in onStartStageUpRes.
void VideoMediatorOpenClass::doBeginLianmai()
{
    DataSingleton *data = DataSingleton::Instance();
    QString refusal;
    // The screen source is called afresh at each begin, so the check sees the screens as they are
    // now.
    switch (openclassrules::secondScreenCheck(data->getClassRecordingMode(), m_screens())) {
    case openclassrules::ScreenRefusal::NotRightOfMain:
        refusal = tr("Make sure the secondary screen is to the right of the home screen.Find IT support if you need help.");
        break;
    case openclassrules::ScreenRefusal::NotTopAligned:
        refusal = tr("Please ensure that the top of the secondary screen is the same as that of the main screen.Find IT "
                     "support if you need help.");
        break;
    case openclassrules::ScreenRefusal::None:
        break;
    }
    if (!refusal.isEmpty()) {
        auto *box = new KXConfirmDialog(data->m_pTopWidget, tr("Tips"), refusal, KXConfirmDialog::OkButton, true,
                                        KXConfirmDialog::tr("confirm"), KXConfirmDialog::tr("cancel"), true, nullptr);
        box->show(true);
        sendBeginOrEnd(false);
        return;
    }

    // Set before the request goes out: onStartStageUpRes takes an answer that finds the flag down
    // as a late one and stops that stage.
    m_bLianmaiActive = true;
    m_endTimer.start(kEndAfterMs);
    data->getFuncModulesStatus().updateStatus(FunctionModuleStatus::Lianmai, true);
    notify::send<notify::LianmaiShow>();
    m_stagedUsers.clear();
    // The check runs from here on, but onCheckLianmaiStudentStatus returns at once until there is
    // both a partner and a student window.
    if (!m_checkTimer.isActive())
        m_checkTimer.start(kCheckEveryMs);
    m_nHandsUpPage = 1;
    reportAction(QStringLiteral("VideoMediatorOpenClass::doBeginLianmai"),
                 QStringLiteral("VideoMediatorOpenClass::doBeginLianmai public_class_stage_start stage_id:%1").arg(stageId()));
    withProxy([](VideoProxy *proxy) { proxy->publicClassStartStageUpReq(); });
}

void VideoMediatorOpenClass::onStartStageUpRes(INotification *)
{
    // An answer that comes after co-streaming ended (the teacher ended it before the server
    // answered) opens nothing: that stage is stopped at once.
    if (!m_bLianmaiActive) {
        const QString stage = stageId();
        withProxy([&](VideoProxy *proxy) { proxy->publicClassStopStageUp(stage); });
        return;
    }
    onStartAnswer();
}

void VideoMediatorOpenClass::onStartAnswer()
{
    sendLianmaiTab(1);
    // Returns at once if a partner exists, so a repeated answer reuses it. Either way m_pPartner
    // is set for the calls that follow, and what to send is chosen before the join.
    createPartner();
    // The teacher's camera stays on the pusher's stream; the computer's sound goes into the channel.
    m_pPartner->enableVideo(false);
    m_pPartner->enableLoopbackRecording(true);
    m_pPartner->join();
    // Co-streaming may end within the delay; setScreenSharing then finds no partner and just
    // returns false. With this as the context object, the call is cancelled if the mediator is
    // destroyed first.
    QTimer::singleShot(kDelayMs, this, [this] { setScreenSharing(true); });
    if (!m_pListTimer->isActive()) {
        // The timer fires for the first time only after a full interval, so the first list is
        // asked for directly.
        onQueryUserListTimerOut();
        m_pListTimer->start(kListEveryMs);
    }
}

// The button, the stop task and the end timer all lead here, and the flag makes a second call do
// nothing. The order matters: the timers stop first, then the student is let down and the window
// closed, and the partner goes last because closing the window still uses it.
void VideoMediatorOpenClass::doEndLianmai(const QString &userId, bool stopAtOnce)
{
    if (!m_bLianmaiActive)
        return;
    m_endTimer.stop();
    m_checkTimer.stop();
    DataSingleton::Instance()->getFuncModulesStatus().updateStatus(FunctionModuleStatus::Lianmai, false);
    notify::send<notify::LianmaiHide>();
    // Taken once at the start, so that the delayed stop below names the stage that was ended,
    // whatever stageId() returns by then.
    const QString stage = stageId();
    reportAction(QStringLiteral("VideoMediatorOpenClass::doEndLianmai"),
                 QStringLiteral("VideoMediatorOpenClass::doEndLianmai public_class_stage_stop_stage_up stage_id:%1").arg(stage));

    m_nHandsUpPage = 1;
    m_pListTimer->stop();
    // Lowered before the next notifications and requests, so a receiver that asks for the end
    // again returns at once and a late start answer is not taken for a live one.
    m_bLianmaiActive = false;
    sendBeginOrEnd(false);
    sendLianmaiTab(0);

    // Needs the window, so it must run before closeCurrentStudent. The let-down goes out now and,
    // without stopAtOnce, the stop follows 1000 ms later.
    if (!userId.isEmpty() && m_pStudentView && m_pStudentView->isVisible())
        letUserStageDown(userId);
    if (stopAtOnce) {
        withProxy([&](VideoProxy *proxy) { proxy->publicClassStopStageUp(stage); });
    } else {
        // The stage is captured by value because the local is gone when this runs. If the proxy
        // has been dropped meanwhile, withProxy discards the request.
        QTimer::singleShot(kDelayMs, this, [this, stage] {
            withProxy([&](VideoProxy *proxy) { proxy->publicClassStopStageUp(stage); });
        });
    }
    closeCurrentStudent();
    if (m_pPartner) {
        // Sharing and sound are switched off while the channel is still joined, then the channel
        // is left, and only then does dropPartner release the engine and clear the pointer.
        setScreenSharing(false);
        m_pPartner->enableLoopbackRecording(false);
        m_pPartner->leave();
        dropPartner();
    }
}

void VideoMediatorOpenClass::onTimerOutEndLianmai()
{
    // Stopped here as well, because doEndLianmai returns before its own stop when co-streaming is
    // not active.
    m_endTimer.stop();
    doEndLianmai(currentStudentId());
}

// -- the partner -----------------------------------------------------------------------------

void VideoMediatorOpenClass::createPartner()
{
    if (m_pPartner)
        return;
    m_pPartner = new VideoPartnerAgora;
    m_pPartner->init();
    connect(m_pPartner, &VideoPartnerBase::roomJoined, this, [this](int) {
        if (!m_pPartner)
            return;
        m_pPartner->applyDeviceSettings();
        m_pPartner->becomeBroadcaster();
        // A microphone muted before the channel was joined stays muted in it: the teacher view's
        // state is carried over here.
        if (m_pTeacherView && m_pTeacherView->isTeacherMicMuted())
            m_pPartner->muteLocalAudio(true, teacherUid(), QString());
    }, Qt::DirectConnection);
    connect(m_pPartner, &VideoPartnerAgora::agoraAudioVolumeIndication, this, [this](uint, int totalVolume) {
        if (m_pStudentView)
            m_pStudentView->setVolume(totalVolume, kVolumeTotal);
    }, Qt::DirectConnection);
    // Direct, so the frame is used while the emitter still holds it; a queued connection would
    // have to copy it. The slot therefore runs on the emitting thread and takes the lock.
    connect(m_pPartner, &VideoPartnerBase::videoFrame, this, &VideoMediatorOpenClass::onVideoFrame, Qt::DirectConnection);
}

void VideoMediatorOpenClass::dropPartner()
{
    if (!m_pPartner)
        return;
    // No frame reaches us from here on, and the engine (with its threads and channel) goes now,
    // not when the partner is deleted.
    m_pPartner->disconnect();
    m_pPartner->release();
    m_pPartner->deleteLater();
    // Cleared at once, although the object lives until the event loop deletes it: the null checks
    // elsewhere then skip it, and createPartner can build a new one.
    m_pPartner = nullptr;
}

bool VideoMediatorOpenClass::setScreenSharing(bool on)
{
    if (!m_pPartner)
        return false;
    // Switching off needs no area, so it works even when the screens no longer yield one.
    if (!on)
        return m_pPartner->shareScreen(0, false, nullptr, nullptr);
    DataSingleton *data = DataSingleton::Instance();
    const std::optional<QRect> area =
        openclassrules::sharedArea(data->getClassRecordingMode(), m_screens(), data->getRectScreenRecording());
    if (!area)
        return false;
    return m_pPartner->shareScreen(0, true, &*area, nullptr);
}

// -- the hands-up list -----------------------------------------------------------------------

void VideoMediatorOpenClass::onQueryUserListTimerOut()
{
    const QString stage = stageId();
    withProxy([&](VideoProxy *proxy) { proxy->publicClassQueryHandsUpUserList(stage, m_nHandsUpPage, kPageSize); });
}

void VideoMediatorOpenClass::onQueryHandsUpUserListReq(INotification *notification)
{
    const int *page = notify::bodyOf<notify::LianMaiQueryHandsUpUserListReq>(notification);
    if (!page)
        return;
    // Remembered, so that the timer's later queries ask for the same page. The query below shows
    // the new page without waiting for the next tick.
    m_nHandsUpPage = *page;
    onQueryUserListTimerOut();
}

void VideoMediatorOpenClass::onQueryHandsUpUserListRes(INotification *notification)
{
    const PublicClassQueryHandsUpUserList *answer = notify::bodyOf<notify::LianMaiQueryHandsUpUserListRes>(notification);
    if (!answer)
        return;
    // The record is WireLink's: the marks go on a copy.
    PublicClassQueryHandsUpUserList page = *answer;
    markHandsUpList(page);
    notify::send<notify::LianMaiQueryList>(&page);
}

// -- picks and let-downs ---------------------------------------------------------------------

void VideoMediatorOpenClass::onPickHandsUpUserToStage(INotification *notification)
{
    // A pick halts the countdown to the automatic end; letCurrentStudentDown starts it again with
    // the full time.
    m_endTimer.stop();
    if (const HandsUpUserInfo *entry = notify::bodyOf<notify::PublicClassPickHandsUpUserToStage>(notification))
        pickStudent(*entry);
}

void VideoMediatorOpenClass::pickStudent(const HandsUpUserInfo &picked)
{
    // Copied, because the reference points into the sender's record and the steps below send
    // notifications whose receivers may change it.
    const HandsUpUserInfo entry = picked;
    const QString current = currentStudentId();
    qDebug() << QStringLiteral("***************************current lianmai user id:%1, previous lianmai user id:%2")
                    .arg(entry.user_id, current);
    if (m_pStudentView) {
        // With student 42 on stage, picking 42 again changes nothing; picking 57 lets 42 down,
        // closes that window and goes on to open one for 57.
        if (entry.user_id.isEmpty() || entry.user_id == current)
            return;
        letUserStageDown(current);
        closeCurrentStudent();
    }
    const QString stage = stageId();
    // Opened before the pick is requested: onUserStageUpBroadcast compares with this window's user
    // id and would let the picked student down if the broadcast found no window.
    openStudentView(entry.nickname, stage, entry.user_id);
    reportAction(QStringLiteral("VideoMediatorOpenClass::handleNotification"),
                 QStringLiteral("VideoMediatorOpenClass::handleNotification  public_class_stage_pick_hands_up_user_to_stage "
                                "stage_id:%1, channel_user_id:%2")
                     .arg(stage, entry.user_id));
    withProxy([&](VideoProxy *proxy) { proxy->publicClassPickHandsUpUserToStage(stage, entry.user_id, int(teacherUid())); });
}

void VideoMediatorOpenClass::onLetStudentStageDown(INotification *)
{
    letCurrentStudentDown();
}

void VideoMediatorOpenClass::letCurrentStudentDown()
{
    // Read first, because closeCurrentStudent drops the window that holds the id.
    const QString current = currentStudentId();
    reportAction(QStringLiteral("VideoMediatorOpenClass::handleNotification"),
                 QStringLiteral("VideoMediatorOpenClass::handleNotification  public_class_stage_let_user_stage_down "
                                "stage_id:%1, channel_user_id:%2")
                     .arg(stageId(), current));
    if (m_pPartner && !current.isEmpty())
        m_pPartner->muteRemoteAudio(current.toUInt(), true);
    letUserStageDown(current);
    closeCurrentStudent();
    m_endTimer.start(kEndAfterMs);
}

void VideoMediatorOpenClass::onUserStageUpBroadcast(INotification *notification)
{
    const PublicClassUserStageUpInfo *record = notify::bodyOf<notify::PublicClassUserStageUpBroadcast>(notification);
    if (!record)
        return;
    const QString userId = record->user.user_id;
    // Remembered even if the user is let down just below; doBeginLianmai empties the set for the
    // next round.
    m_stagedUsers.insert(userId);
    // Only the picked student belongs on the stage.
    if (userId != currentStudentId())
        letUserStageDown(userId);
}

void VideoMediatorOpenClass::onStageUserOffLine(INotification *notification)
{
    if (const PublicClassUserStageUpInfo *record = notify::bodyOf<notify::StageUserOffLine>(notification))
        onStudentOffline(*record);
}

void VideoMediatorOpenClass::onStudentOffline(const PublicClassUserStageUpInfo &record)
{
    const QString current = currentStudentId();
    // Compared as numbers, so "0042" and "42" are the same user. News of anyone but the current
    // student is ignored.
    if (current.isEmpty() || current.toLongLong() != record.user.user_id.toLongLong())
        return;
    if (m_pPartner)
        m_pPartner->muteRemoteAudio(current.toUInt(), true);
    letUserStageDown(current);
    // The end timer stays as it is: the student may be back.
    closeCurrentStudent();
}

// Catches users whose stage-up broadcast did not lead to their leaving. With 42 picked and 42 and
// 57 in the channel, 57 is muted and let down and 42 is passed over. Without a picked student
// nobody is judged.
void VideoMediatorOpenClass::onCheckLianmaiStudentStatus()
{
    const QString current = currentStudentId();
    if (!m_pPartner || current.isEmpty())
        return;
    const uint currentUid = current.toUInt();
    for (uint uid : m_pPartner->joinedUsers()) {
        if (uid == currentUid)
            continue;
        CoreKit::Instance()->logReport(
            {QStringLiteral("function"), QStringLiteral("msgname"), QStringLiteral("tip")},
            {QStringLiteral("VideoMediatorOpenClass::onCheckLianmaiStudentStatus"), QStringLiteral("LianmaiMyDef"),
             QStringLiteral("agora room has other not lianmai student(uid is:%1), current lianmai student uid is:%2")
                 .arg(uid)
                 .arg(current)},
            QStringLiteral("message"));
        // Muted on this side first, so the silence does not depend on the server carrying out the
        // let-down.
        m_pPartner->muteRemoteAudio(uid, true);
        letUserStageDown(QString::number(uid));
    }
}

// -- the student's window --------------------------------------------------------------------

void VideoMediatorOpenClass::setStudentView(OpenClassVideoViewStudent *view)
{
    QMutexLocker lock(&m_lock);
    m_pStudentView = view;
}

void VideoMediatorOpenClass::openStudentView(const QString &nickname, const QString &stageId, const QString &userId)
{
    closeStudentView();
    auto *view = new OpenClassVideoViewStudent(nickname, userId, stageId, QSize(kStudentSize[0], kStudentSize[1]),
                                               nullptr, true);
    view->setVideoOn(false);
    // From here on the video thread can find the window, so it is published only once it is fully
    // built and its video is marked off; the first matching frame turns the video on.
    setStudentView(view);
    // The layout places a first window; a later one goes where the last one was.
    ModuleViewInfo module(view, ModuleId::CoStreamingStudent, m_nStudentX == 0);
    notify::send<notify::AddModuleView>(&module);
    // Above the desktop, not inside the main window.
    view->setParent(nullptr);
    // Has to follow setParent, which hides a widget even when it was visible before.
    view->show();
    if (m_nStudentX > 0 || m_nStudentY > 0)
        view->move(m_nStudentX, m_nStudentY);
    connect(view, &OpenClassVideoViewStudent::stopLianmai, this, &VideoMediatorOpenClass::onStudentStopClicked,
            Qt::UniqueConnection);
    // The counterpart of the mute in closeCurrentStudent: a student picked for a second time was
    // muted when the first window closed.
    if (m_pPartner)
        m_pPartner->muteRemoteAudio(userId.toUInt(), false);
    sendStudentWindow(userId, true);
}

void VideoMediatorOpenClass::onStudentStopClicked()
{
    // Its receiver (this mediator) closes the window, which goes later: the click returns into a
    // live window.
    notify::send<notify::PublicClassLetStudentStageDownBtnClicked>();
}

// The full close: it keeps the position, mutes the student and announces the end, while
// closeStudentView only removes the window. The id and position are read first because the window
// is forgotten on the way. A window closed at (800, 300) makes the next one open there.
void VideoMediatorOpenClass::closeCurrentStudent()
{
    if (!m_pStudentView)
        return;
    const QString userId = m_pStudentView->userId();
    m_nStudentX = m_pStudentView->x();
    m_nStudentY = m_pStudentView->y();
    if (m_pPartner)
        m_pPartner->muteRemoteAudio(userId.toUInt(), true);
    closeStudentView();
    // Sent after the window is forgotten, so a receiver that calls currentStudentId() gets an
    // empty id.
    sendStudentWindow(userId, false);
}

void VideoMediatorOpenClass::closeStudentView()
{
    OpenClassVideoViewStudent *view = m_pStudentView;
    if (!view)
        return;
    // Forgotten first, so that no frame reaches it; deleted later, so that a signal of its own
    // that led here returns into a live object.
    setStudentView(nullptr);
    ModuleViewInfo module(view, ModuleId::CoStreamingStudent, true);
    notify::send<notify::RemoveModuleView>(&module);
    view->hide();
    // Between now and the deletion a further click on the stop button must not reach the mediator
    // again.
    view->disconnect();
    view->deleteLater();
}

void VideoMediatorOpenClass::onVideoFrame(const KXVideoFrame &frame, const QString &uid)
{
    // Held until the frame is delivered: closeStudentView has to wait in setStudentView and cannot
    // hide or delete the window halfway through. Frames of users other than the picked one are
    // dropped.
    QMutexLocker lock(&m_lock);
    if (!m_pStudentView || m_pStudentView->userId() != uid)
        return;
    // Handed to the GUI thread by the window; the widget copies the frame under its own lock.
    m_pStudentView->setVideoOn(true);
    if (AVideoWidget *widget = m_pStudentView->videoWidget())
        widget->deliverFrame(frame, 0, false);
}
