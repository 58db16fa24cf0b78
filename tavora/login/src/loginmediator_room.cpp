// The login mediator's room side: the join (its data, the server lookup, the request), the join
// answer with its refusals and the shared state it spreads, the re-join, entering and leaving the
// room with the user badge, and the temporary classroom.
#include "loginmediator.h"

#include "moduleviewsend.h"

#include "cclassmodeselectdialog.h"
#include "ctempclassroompopup.h"
#include "livestatusrules.h"
#include "loginproxy.h"
#include "personalinfowidget.h"
#include "usericon.h"

#include <app/appnotifications.h>
#include <app/moduleids.h>
#include <app/notify.h>
#include <login/loginnotifications.h>
#include <pusherlink/pusherhelper.h>

#include <common/classmode.h>
#include <common/classtitle.h>
#include <common/screens.h>

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/kxconfirmdialog.h>
#include <corekit/kxmaskingctrl.h>
#include <corekit/totalcommon.h>

#include <mirrow/mirrow.h>

#include <wirelink/count_down.h>
#include <wirelink/joinroominfo.h>
#include <wirelink/wirelink.h>

#include <QDateTime>
#include <QFontMetrics>
#include <QJsonDocument>
#include <QPointer>
#include <QSettings>

#include <memory>

namespace {

// The join record shared by the whole room side. doJoinRoom fills in the request fields,
// onLoginResult adds those of the answer, and the re-join, enter and leave handlers read it later.
JoinRoomInfo *room()
{
    return Mirrow::getInstance()->m_pJoinRoomInfo;
}

// A missing key or a text that is no number gives 0, so the switches compared with 1 are off
// unless they are set.
int iniInt(const char *key)
{
    return CoreKit::Instance()->globalSettings()->value(QLatin1String(key)).toInt();
}

void flag(const QString &function, const QString &key, const QVariant &value)
{
    CoreKit::Instance()->logReport({QStringLiteral("function"), key}, {function, value}, QStringLiteral("FLAG"));
}

// Only builds the dialog. The caller decides whether it blocks, through runAndDrop, or is merely
// shown.
KXConfirmDialog *refusal(const QString &title, const QString &content, KXConfirmDialog::ButtonType buttons)
{
    return new KXConfirmDialog(DataSingleton::Instance()->m_pTopWidget, title, content, buttons, true,
                               KXConfirmDialog::tr("confirm"), KXConfirmDialog::tr("cancel"), true, nullptr);
}

// A dialog run to its end and destroyed when exec returns.
void runAndDrop(KXConfirmDialog *dialog)
{
    // The dialog may already be deleted when exec returns. The guard is null then, and deleting
    // null does nothing.
    QPointer<KXConfirmDialog> guard(dialog);
    dialog->exec();
    delete guard.data();
}

// What a join or re-join answer says of the room: the user's forbid state, the room's chat, the
// live status, and the server-time offset (the local clock minus the server's at its date).
void takeRoomState(const JoinRoomInfo &answer)
{
    DataSingleton *data = DataSingleton::Instance();
    // The id comes from the shared record and not from the answer, so doJoinRoom must have filled
    // it in before an answer is taken.
    const QString userId = room()->user_id;
    if (answer.is_forbidden)
        data->addForbidChatItem(userId);
    else
        data->removeForbidChatItem(userId);
    data->setForbidRoomChat(answer.chat_disabled);
    data->setForbidChat(answer.is_forbidden);
    data->setLiveStatus(GlobalEnum::LiveStatus(answer.live_status));
    // Positive when the local clock is ahead: local 10500 and server 10000 give 500, and local
    // time minus 500 is server time again.
    const qint64 diff = QDateTime::currentMSecsSinceEpoch() - answer.date;
    data->setDiffTimeWithMSNServer(diff);
    PusherHelper::getInstance()->notifyPusherSetValues(diff);
}

} // namespace

void LoginMediator::doJoinRoom_Before(QJsonObject joinData)
{
    CoreKit::Instance()->logReport(
        {QStringLiteral("function"), QStringLiteral("mask")},
        {QStringLiteral("LoginMediator::doJoinRoom_Before"),
         QStringLiteral("*************************DO_JOIN_ROOM_BEFORE***************************")},
        QStringLiteral("FLAG"));
    // Kept before the address lookup starts, because the join happens later and reads it from
    // here. A second call before that replaces the data of the first.
    m_webJoinData = joinData;
    if (!m_pLoginProxy)
        return;
    // Either way ends in "comunication_ok", which joins with the data kept last.
    if (iniInt("/msn/use-ips") == 1)
        m_pLoginProxy->useBackMsnIps();
    else
        m_pLoginProxy->useHttpDns();
}

void LoginMediator::doJoinRoom(QJsonObject joinData)
{
    CoreKit::Instance()->logReport(
        {QStringLiteral("function"), QStringLiteral("mask")},
        {QStringLiteral("LoginMediator::doJoinRoom"),
         QStringLiteral("****************************DO_JOIN_ROOM*******************************************")},
        QStringLiteral("FLAG"));
    JoinRoomInfo *record = room();
    const QString liveId = joinData.value(QStringLiteral("live_id")).toString();
    // Compared before live_id is overwritten below. Joining the same lesson again keeps the chosen
    // mode, so decideClassMode does not ask the teacher twice.
    if (liveId != record->live_id) // a new lesson starts without a recording mode
        DataSingleton::Instance()->setClassRecordingMode(GlobalEnum::RecordingNotChosen);
    record->live_id = liveId;
    record->app_id = joinData.value(QStringLiteral("app_id")).toString();
    record->avatar_url = joinData.value(QStringLiteral("avatar_url")).toString();
    record->nickname = joinData.value(QStringLiteral("nickname")).toString();
    record->room_index = joinData.value(QStringLiteral("room_index")).toInt();
    record->sign = joinData.value(QStringLiteral("sign")).toString();
    // Read as a double because a millisecond time such as 1700000000000 does not fit an int, and
    // toInt would give 0. A double holds whole numbers of this size exactly.
    record->timestamp = qint64(joinData.value(QStringLiteral("timestamp")).toDouble());
    record->user_id = joinData.value(QStringLiteral("user_id")).toString();
    record->user_type = joinData.value(QStringLiteral("user_type")).toInt();
    if (m_pLoginProxy)
        m_pLoginProxy->joinRoom(record);
}

// Returns true when the join must be refused, after telling the user why. The partner must already
// be set in DataSingleton, which onLoginResult does just before the call.
bool LoginMediator::isInValidCase(const JoinRoomInfo &answer)
{
    DataSingleton *data = DataSingleton::Instance();
    // Checked ahead of the answer's code, so with another partner the user sees this message even
    // if the join itself failed.
    if (data->getPartner() != GlobalEnum::PartnerRtcEngine) {
        runAndDrop(refusal(tr("tips"), tr("only support agora partner!"), KXConfirmDialog::OkCancelButton));
        return true;
    }
    // The first reason that matches wins. The class type is judged only when the code is 0.
    QString reason;
    if (answer.code != 0)
        reason = tr("join room failed!\ncode:%1\nmessage:%2").arg(answer.code).arg(answer.msg);
    else if (answer.class_type != GlobalEnum::ClassTypeOVS && answer.class_type != GlobalEnum::ClassTypeOpen)
        reason = tr("join room failed!\nunknown class type:%1").arg(answer.class_type);
    else if (answer.class_type == GlobalEnum::ClassTypeOpen && (data->clientType() == 1 || !data->isTeacher()))
        reason = tr("the current client dose not support open class type, and please open with other client.");
    else if (answer.class_type == GlobalEnum::ClassTypeOVS && data->isAssistant())
        reason = tr("the assistant can not join room.");
    if (!reason.isEmpty()) {
        refusal(tr("Tips"), reason, KXConfirmDialog::OkButton)->show(true);
        return true;
    }
    // Reached only by an accepted answer; the empty value stands for no refusal.
    flag(QStringLiteral("LoginMediator::isInValidCase"), QStringLiteral("tips"), QString());
    return false;
}

// The order matters here: partner and class type are set before isInValidCase and decideClassMode
// read them, and the record is filled before decideClassMode looks at its video source.
void LoginMediator::onLoginResult(const JoinRoomInfo &joinAnswer)
{
    JoinRoomInfo answer = joinAnswer; // the record is WireLink's
    // An answer without a provider counts as the RTC engine. The default is put into the copy, so
    // the record below receives it too.
    if (answer.provider == 0)
        answer.provider = GlobalEnum::PartnerRtcEngine;
    DataSingleton *data = DataSingleton::Instance();
    // With the debug switch on, the partner comes from the settings, while the record still keeps
    // the provider of the answer.
    data->setPartner(GlobalEnum::Partner(iniInt("/debug/enable") == 1 ? iniInt("/debug/partner") : int(answer.provider)));
    data->setClassType(GlobalEnum::ClassType(answer.class_type));
    // A refused answer stops before the record and the room state are touched; only partner and
    // class type have changed by then.
    if (isInValidCase(answer)) {
        if (m_pLoginProxy)
            m_pLoginProxy->leaveRoom();
        return;
    }

    JoinRoomInfo *record = room();
    record->token = answer.token;
    record->provider = answer.provider;
    record->third_id = answer.third_id;
    record->teacher_pass = answer.teacher_pass;
    record->student_pass = answer.student_pass;
    record->course_name = answer.course_name;
    record->live_seq = answer.live_seq;
    record->subject_type = answer.subject_type;
    record->video_source_type = answer.video_source_type;

    takeRoomState(answer);
    record->groups = answer.groups;
    data->setStartTime(answer.begin_time);
    data->setEndTime(answer.end_time);
    data->setBoardStatus(DataSingleton::BoardStatus(answer.ppt_board_status));
    showRoomTitle(answer);

    // On false the room has already been left, so neither the live configuration nor the course is
    // requested and no countdown is restored.
    if (!decideClassMode())
        return;
    if (m_pLoginProxy)
        m_pLoginProxy->getLiveConfigInfo();
    notify::send<notify::GetClassInfo>();

    // All three values come from the answer, so a wrong local clock does not shift the remaining
    // time. An empty result means there is no countdown to restore.
    if (const std::optional<qint64> left = livestatusrules::countDownLeft(
            answer.count_down_start_time, int(answer.count_down_wait_time), answer.date)) {
        // The countdown feature takes the record over; until one observes the notification the
        // record is freed here after the delivery.
        auto restore = std::make_unique<count_down>();
        restore->wait_time = int(*left);
        notify::send<notify::CountDwonRestore>(restore.get());
    }

    if (m_pLoginProxy)
        m_pLoginProxy->getCourseInfo();
    // Set at the end, for joins that passed all the checks; onLeaveLiveroom resets both values.
    CoreKit::Instance()->setCurrentClassType(int(answer.class_type));
    CoreKit::Instance()->setCurrentLiveID(record->live_id);
}

void LoginMediator::showRoomTitle(const JoinRoomInfo &answer)
{
    if (!m_pTitleBar)
        return;
    const QFontMetrics metrics(QFont(totalcommon::getDefaultFontFamily(), 12));
    // Only the course name is limited to 200 pixels; the times are added afterwards and stay
    // readable however long the name is.
    const QString elided = metrics.elidedText(answer.course_name, Qt::ElideRight, 200);
    const auto hhmm = [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("hh:mm")); };
    // A course "Algebra" from 9:00 to 9:45 gives "Algebra 09:00-09:45", in the local time zone.
    m_pTitleBar->setTitle(elided + QLatin1Char(' ') + hhmm(answer.begin_time) + QLatin1Char('-') + hhmm(answer.end_time));
    // The full name is offered only when the title had to shorten it. Otherwise the empty text
    // removes the tooltip of an earlier room.
    m_pTitleBar->setToolTip(elided != answer.course_name ? answer.course_name : QString());
}

// Returns false only for a green screen lesson, after leaving the room itself. Closing the mode
// dialog without a choice still returns true, and the join goes on.
bool LoginMediator::decideClassMode()
{
    DataSingleton *data = DataSingleton::Instance();
    QWidget *window = data->m_pTopWidget;
    if (room()->video_source_type == GlobalEnum::RecordingGreenScreen) {
        refusal(tr("tips"), tr("don't support green screen mode"), KXConfirmDialog::OkButton)->show(true);
        WireLink::getInstance()->leaveRoom();
        return false;
    }
    // Asked only of the teacher of an open class, and only while no mode is chosen. doJoinRoom
    // resets the mode when the lesson changes.
    if (data->getClassType() == GlobalEnum::ClassTypeOpen && data->isTeacher()
        && data->getClassRecordingMode() == GlobalEnum::RecordingNotChosen) {
        auto dialog = std::make_unique<CClassModeSelectDialog>(window);
        // Runs while exec is still open, so the mode is stored and the screen selected before the
        // join continues.
        connect(dialog.get(), &CClassModeSelectDialog::broadClassMode, this, [](GlobalEnum::ClassRecordingMode mode) {
            DataSingleton::Instance()->setClassRecordingMode(mode);
            if (corekit::isRecordingWithPartner() && DataSingleton::Instance()->isTeacher())
                corekit::selectScreenForRecording(true);
        });
        // Blocks the rest of onLoginResult until the dialog closes, so GetClassInfo goes out after
        // the teacher's choice.
        dialog->exec();
    } else if (corekit::isRecordingWithPartner() && data->isTeacher()) {
        corekit::selectScreenForRecording(true);
    }
    return true;
}

// Refreshes only what may have changed during the break: token, chat bans, live status, clock
// offset and board status. Title, provider and course stay as the join left them, and a failed
// re-join changes nothing.
void LoginMediator::onRejoinRoom(const JoinRoomInfo &answer)
{
    if (answer.code != 0)
        return;
    JoinRoomInfo *record = room();
    CoreKit::Instance()->setCurrentLiveID(record->live_id);
    record->token = answer.token;
    // As the join does: a user released while the connection was lost may chat again.
    takeRoomState(answer);
    DataSingleton::Instance()->setBoardStatus(DataSingleton::BoardStatus(answer.ppt_board_status));
    notify::send<notify::ReenterLiveroom>();
}

void LoginMediator::onEnterLiveroom()
{
    DataSingleton *data = DataSingleton::Instance();
    // The start from the web counts for the first room only; later entries are treated as a normal
    // start.
    if (data->getAppStartType() == GlobalEnum::enStartFromWeb)
        data->setAppStartType(GlobalEnum::enStartNormal);
    // The badge is fetched and connected once, then reused for later rooms.
    if (!m_pUserIcon) {
        m_pUserIcon = UserIcon::getInstance(data->m_pTopWidget);
        connect(m_pUserIcon, &UserIcon::shellIconClicked, this, [] { notify::send<notify::LoginShellIconClick>(); },
                Qt::UniqueConnection);
        connect(m_pUserIcon, &UserIcon::rankTextClicked, this, [] { notify::send<notify::RankTextIconClick>(); },
                Qt::UniqueConnection);
    }
    if (data->isStudent())
        WireLink::getInstance()->queryRewardRank();
    // Set on each entry, because the badge outlives the room and the user may return with another
    // type.
    m_pUserIcon->setUserType(room()->user_type);
    sendModuleView(true, m_pUserIcon.data(), ModuleId::UserIcon);
}

// Resets the current class type, the live id and the title, but leaves the shared record alone.
// The user type is read from it below, and the next doJoinRoom compares its live_id.
void LoginMediator::onLeaveLiveroom()
{
    CoreKit::Instance()->setCurrentClassType(0);
    CoreKit::Instance()->setCurrentLiveID(QString());
    QWidget *window = DataSingleton::Instance()->m_pTopWidget;
    if (window) {
        if (KXMaskingCtrl *mask = KXMaskingCtrl::getInstance(window))
            mask->hideMasking(nullptr);
        // A window already at the origin is left where it is.
        if (window->pos() != QPoint(0, 0))
            corekit::selectScreenForRecording(false);
    }
    showLanding();
    if (m_pUserIcon)
        sendModuleView(false, m_pUserIcon.data(), ModuleId::UserIcon);
    if (m_pTitleBar)
        m_pTitleBar->setTitle(QString());
    // The button is touched only with the debug switch on, and is then visible for user type 3
    // alone.
    if (iniInt("/debug/enable") == 1 && m_pPersonalPanel)
        m_pPersonalPanel->setCloudDiskBtnVisible(room()->user_type == 3);
}

// Answers the session request of LoginProxy::enterTempClassroom. A network failure is shown in a
// blocking dialog; a body that is no JSON object or carries a nonzero code ends without a message.
void LoginMediator::onEnterTempClassroom(const HttpResponseInfo &reply)
{
    QWidget *window = DataSingleton::Instance()->m_pTopWidget;
    if (reply.qtCode != 0) {
        runAndDrop(refusal(tr("error"),
                           tr("join temporary room error:") + networkErrorText(reply.qtCode, reply.httpCode, reply.response),
                           KXConfirmDialog::OkButton));
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply.response.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("code")).toInt() != 0)
        return;
    const QString sessionId =
        object.value(QStringLiteral("data")).toObject().value(QStringLiteral("session_id")).toString();
    // The session id is filled into the query part only, so a percent sign in the configured
    // domain is not taken for a placeholder. Session s1 on client type 1 gives the domain followed
    // by "?session_id=s1&type=student".
    const QString url = CoreKit::Instance()->globalSettings()->value(QStringLiteral("/tempclassroom/domain")).toString()
                        + (DataSingleton::Instance()->clientType() == 1 ? QStringLiteral("?session_id=%1&type=student")
                                                                        : QStringLiteral("?session_id=%1&type=teacher"))
                              .arg(sessionId);
    auto *popup = new CTempClassRoomPopup(window);
    // The popup's join data takes the same path as any other join, starting with the address
    // lookup.
    connect(popup, &CTempClassRoomPopup::joinRoom, this, &LoginMediator::doJoinRoom_Before);
    // Nothing here keeps the pointer, so the popup has to free itself when it is closed.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->updateEngineView(url);
    popup->show();
}
