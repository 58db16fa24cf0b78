/*
 * Runs the chat's mediator and proxy against a test service and writes down, as short strings,
 * what is sent to other features. A test calls enter() first: it joins, runs the command, makes
 * the SentRecorder and sends enter_liveroom; until then mediator, chatProxy and sent are null. The
 * test then sends notifications and compares the entries of sent or the requests the service got.
 * The live-class state is one object for the whole process, so SetUp resets parts of it and
 * TearDown clears its pointer to this fixture's widget.
 */
#include "chatmediatorfixture.h"

#include "chatmediator.h"
#include "chatproxy.h"
#include "chatuserlistview.h"

#include <app/appnotifications.h>
#include <app/moduleviewinfo.h>
#include <app/notify.h>
#include <chat/chatcommand.h>
#include <chat/chatnotifications.h>
#include <common/bglabel.h>
#include <common/tabcontrol.h>
#include <corekit/datasingleton.h>
#include <corekit/imoduleview.h>

#include <pulsekit/facade.h>

#include <testsupport/roomclient.h>
#include <testsupport/waituntil.h>

#include <QDateTime>

#include <msg_type.pb.h>

namespace chattest {

namespace {

// What the mediator tells other features, with the body fields that tell the cases apart.
const QStringList &sentNames()
{
    // The recorder signs up for these names alone, so a test of another notification needs its
    // name added here.
    static const QStringList names{
        "add_moduleview", "remove_moduleview", "receivenewchat", "leave_room_broadcast", "grant_up_down",
        "teacher_temp_leave_room_broadcast", "stage_up_down", "open_reward_form_individual", "quickSurvey_start",
        "praiselist_show", "praiselist_close", "set_group_pk_visible", "public_class_pick_hands_up_user_to_stage",
        "public_class_let_student_stage_down_btn_clicked", "public_class_stop_lianmai_task",
        "lian_mai_query_hands_up_user_list_req"};
    return names;
}

} // namespace

SentRecorder::SentRecorder()
    : Mediator(QStringLiteral("SentRecorder"))
{
    for (const QString &name : sentNames())
        appendNotification(name, 0);
    Facade::getInstance()->registerMediator(this);
}

SentRecorder::~SentRecorder()
{
    // The facade was given this object's own pointer, so it has to let go of it before the object
    // is destroyed.
    Facade::getInstance()->removeMediator(getMediatorName());
}

// The first body type that fits decides the text after the colon. A grant given to u1 from the
// list with the nickname Ann becomes "u1,up,list,Ann", and module 7 without a view "7,null". A
// notification with none of these bodies is noted by its name alone.
void SentRecorder::handleNotification(INotification *n)
{
    using namespace notify;
    QString what;
    if (auto *view = bodyOf<AddModuleView>(n)) {
        what = QString::number(view->moduleId) + (view->view ? "" : ",null");
        // Where the main window would place it.
        if (auto *widget = dynamic_cast<QWidget *>(view->view)) {
            // setParent() hides a widget, so show() has to come after it. As its parent, the top
            // widget also owns the view from here on.
            widget->setParent(DataSingleton::Instance()->m_pTopWidget);
            widget->move(960, 80);
            widget->show();
        }
    }
    else if (auto *view = bodyOf<RemoveModuleView>(n))
        what = QString::number(view->moduleId) + (view->view ? "" : ",null");
    else if (auto *who = bodyOf<LeaveRoomBroadcast>(n))
        what = *who;
    else if (auto *grant = bodyOf<GrantUpDown>(n))
        what = QStringLiteral("%1,%2,%3%4").arg(grant->user_id, grant->granted ? "up" : "down",
                                                 grant->handled_by_list ? "list" : "panel",
                                                 grant->nickname.isEmpty() ? QString() : "," + grant->nickname);
    else if (auto *stage = bodyOf<StageUpDown>(n))
        what = QStringLiteral("%1,%2,%3").arg(stage->user_id).arg(stage->device_type).arg(stage->up ? "up" : "down");
    else if (auto *reward = bodyOf<OpenRewardFormIndividual>(n))
        what = QStringLiteral("%1,%2,%3,%4").arg(reward->user_id, reward->nickname, reward->msg).arg(reward->code);
    else if (auto *shown = bodyOf<SetGroupPkVisible>(n))
        what = *shown ? "true" : "false";
    else if (auto *pick = bodyOf<PublicClassPickHandsUpUserToStage>(n))
        what = pick->user_id;
    else if (auto *page = bodyOf<LianMaiQueryHandsUpUserListReq>(n))
        what = QString::number(*page);
    seen << (what.isEmpty() ? n->getName() : n->getName() + ":" + what);
}

QStringList SentRecorder::from(int from, const QStringList &names) const
{
    QStringList out;
    for (const QString &entry : seen.mid(from)) {
        // Compares only what stands before the first colon: "stage_up_down:u1,0,up" is found under
        // "stage_up_down", and colons inside a body do no harm.
        if (names.isEmpty() || names.contains(entry.section(':', 0, 0)))
            out << entry;
    }
    return out;
}

void ChatMediatorTest::SetUp()
{
    ChatRoomTest::SetUp();
    DataSingleton *data = DataSingleton::Instance();
    // These are the process-wide states that the base SetUp leaves alone; without the reset a test
    // would start with what the one before it left.
    data->removeAllShieldSpeakerSet();
    data->setForbidChat(false);
    data->setForbidRoomChat(false);
    data->setDiffTimeWithMSNServer(0);
    topWidget.resize(1280, 720);
    topWidget.show();
    data->m_pTopWidget = &topWidget;
}

void ChatMediatorTest::TearDown()
{
    if (mediator) {
        // Sent while the mediator is still registered, so that the leaving can reach it. Mediator
        // and proxy are then taken from the facade before they are deleted, or it would be left
        // with pointers to freed objects.
        send("leave_liveroom");
        Facade::getInstance()->removeMediator(QStringLiteral("ChatMediator"));
        Facade::getInstance()->removeProxy(QStringLiteral("ChatProxy"));
        delete mediator;
        delete chatProxy;
        mediator = nullptr;
    }
    sent.reset();
    DataSingleton::Instance()->m_pTopWidget = nullptr;
    ChatRoomTest::TearDown();
}

// An ASSERT that fails ends this function, not the test, so a caller that must not go on after a
// failed entry has to check HasFatalFailure().
void ChatMediatorTest::enter(const QString &userId, GlobalEnum::ClassType type, GlobalEnum::LiveStatus status)
{
    DataSingleton *data = DataSingleton::Instance();
    data->setClassType(type);
    data->setLiveStatus(status);
    // Taken before the join, so that the wait below finds the request wherever it falls from here
    // on.
    const int since = service.nextSeq();
    ASSERT_TRUE(roomclient::joinAs(link, userId)) << "no join-room answer";
    ChatCommand().excute(nullptr);
    mediator = dynamic_cast<ChatMediator *>(Facade::getInstance()->retrieveMediator(QStringLiteral("ChatMediator")));
    chatProxy = dynamic_cast<ChatProxy *>(Facade::getInstance()->retrieveProxy(QStringLiteral("ChatProxy")));
    ASSERT_NE(mediator, nullptr);
    ASSERT_NE(chatProxy, nullptr);
    // Made after the command and before enter_liveroom: what entering sends is noted, what the
    // command itself sends isn't.
    sent = std::make_unique<SentRecorder>();
    send("enter_liveroom");
    // The first lists' answers are in (the last request seen, then what was answered before
    // taken): they would change the states a test sets up later.
    ASSERT_EQ(waitRequests(kodec::GET_GROUP_COMPETITION_CONFIG_REQ, 1, since).size(), 1);
    drain();
}

// The body travels as an untyped pointer, so the compiler can't check that it is the type the
// handlers of that name expect.
void ChatMediatorTest::send(const char *name, void *body)
{
    Facade::getInstance()->sendNotification(QString::fromLatin1(name), body);
}

QList<int> ChatMediatorTest::requestTypes(int since)
{
    drain();
    QList<int> types;
    for (const QJsonValue &event : service.events({{QStringLiteral("event"), QStringLiteral("request")}}, since))
        types << event.toObject().value(QStringLiteral("msg_type")).toInt();
    return types;
}

// With offsetMs 5000 the service runs five seconds ahead, the live-class state gets -5000, and
// serviceNowMs() adds 5000 to the machine's time.
void ChatMediatorTest::skewServiceClock(qint64 offsetMs)
{
    control(QStringLiteral("set"), {{QStringLiteral("clock_offset_ms"), double(offsetMs)}});
    clockOffsetMs = offsetMs;
    // Local minus server.
    DataSingleton::Instance()->setDiffTimeWithMSNServer(-offsetMs);
}

qint64 ChatMediatorTest::serviceNowMs() const
{
    return QDateTime::currentMSecsSinceEpoch() + clockOffsetMs;
}

QString ChatMediatorTest::tabText(int index) const
{
    const TabControl *tabs = mediator->tabView();
    const QList<BGLabel *> labels = tabs ? tabs->findChildren<BGLabel *>() : QList<BGLabel *>();
    QList<BGLabel *> ordered;
    for (BGLabel *label : labels) {
        // findChildren() goes through all descendants, so the parent test keeps the direct
        // children. isHidden() tells explicit hiding, so it doesn't depend on whether the window
        // around the tabs is shown.
        if (label->parent() == tabs && !label->isHidden()) // the tabs replaced are hidden until they go
            ordered << label;
    }
    // The order of children says nothing about their place on screen. After the sort index counts
    // from 0 at the left, and an index past the last tab gives an empty string.
    std::sort(ordered.begin(), ordered.end(), [](BGLabel *a, BGLabel *b) { return a->x() < b->x(); });
    return index < ordered.size() ? ordered.at(index)->text() : QString();
}

} // namespace chattest
