// The chat's forbid and shield bookkeeping in a room of the classroom service: countdowns of
// forbids learnt from answers, broadcasts, the forbid list and the own forbid time (with the
// service's clock off the machine's), their ends, and the shielded speakers by role.
#include "chatform.h"
#include "chatmediator.h"
#include "chatmediatorfixture.h"
#include "chatuserlistview.h"
#include "cplaintextedit.h"
#include "messageinput.h"
#include "promptmessagerender.h"

#include <chat/chatnotifications.h>
#include <corekit/datasingleton.h>

#include <testsupport/waituntil.h>

#include <msg_type.pb.h>

#include <QDateTime>

#include <gtest/gtest.h>

using chattest::ChatMediatorTest;

namespace {

// The timeout is in milliseconds here, while the panel's forbidStuChat signal and the mediator's
// countdown entries count in seconds: 90000 here is kept as 90. Operation 1 forbids and 0 lifts.
forbidChat forbidOf(const QString &userId, quint32 operation, quint32 timeoutMs)
{
    forbidChat forbid;
    forbid.user_id = userId;
    forbid.nickname = QStringLiteral("Li Na");
    forbid.operation = operation;
    forbid.timeout = timeoutMs;
    return forbid;
}

// qobject_cast gives null for a row of another class, so each row adds 1 or 0. Forbid and lifted
// lines both count, and a test tells them apart only by the order of its steps.
int promptLines(const ChatForm *form)
{
    int lines = 0;
    for (QWidget *row : form->rows())
        lines += qobject_cast<PromptMessageRender *>(row) != nullptr;
    return lines;
}

// Reads the shared set of forbidden users, not the mediator's timers. The two can differ: a forbid
// too short for a countdown is in the set and has no timer.
bool forbidden(const QString &userId)
{
    return DataSingleton::Instance()->getForbidChatSet().contains(userId);
}

} // namespace

class ChatForbidBookkeeping : public ChatMediatorTest
{
};

TEST_F(ChatForbidBookkeeping, ATeachersTimedForbidRunsOutWithoutARequest)
{
    enter(QStringLiteral("1001"));
    // Taken before the forbid, so the count at the end covers just what this test sends.
    const int since = service.nextSeq();
    // The teacher forbids from the panel: the service answers and broadcasts, one countdown runs.
    emit mediator->chatForm()->forbidStuChat(QStringLiteral("2002"), QStringLiteral("Li Na"), 1, 2);
    ASSERT_TRUE(testsupport::waitUntil([] { return forbidden("2002"); }, 10000)) << "the broadcast";
    EXPECT_TRUE(mediator->hasForbidTimer("2002"));
    EXPECT_EQ(mediator->forbidCountdowns().value("2002"), ChatMediator::Countdown("Li Na", 2));
    // Both messages must have arrived before the lines are counted; counted earlier, a second line
    // from the later one would go unnoticed.
    drain(); // the answer and the broadcast: one forbid line
    EXPECT_EQ(promptLines(mediator->chatForm()), 1);
    // Its end lifts the forbid here only: the service lifts its own at its expiry.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !forbidden("2002"); }, 15000));
    EXPECT_EQ(promptLines(mediator->chatForm()), 2) << "the lifted line";
    EXPECT_FALSE(mediator->hasForbidTimer("2002"));
    EXPECT_FALSE(mediator->forbidCountdowns().contains("2002"));
    // One request is the panel's own. A second would be a lift sent at the countdown's end, which
    // the test of the own forbid with ClassTypeOVS does expect.
    EXPECT_EQ(requestTypes(since).count(kodec::FORBID_CHAT_REQ), 1);
}

TEST_F(ChatForbidBookkeeping, CountdownsOfAnswersAndBroadcasts)
{
    enter(QStringLiteral("1001"));
    forbidChat first = forbidOf("2002", 1, 90000);
    send("chat_forbid", &first);
    EXPECT_TRUE(forbidden("2002"));
    const int remaining = mediator->forbidTimerRemaining("2002");
    EXPECT_GT(remaining, 80000);
    EXPECT_LE(remaining, 90000);
    // A second forbid keeps the running countdown.
    forbidChat second = forbidOf("2002", 1, 5000);
    send("chat_forbid", &second);
    // Had the second forbid restarted the timer, at most 5000 would be left and the entry would
    // say 5, not 90.
    EXPECT_GT(mediator->forbidTimerRemaining("2002"), 80000);
    EXPECT_EQ(mediator->forbidCountdowns().value("2002").second, 90);

    // Too short for one countdown step: forbidden, no countdown.
    forbidChat brief = forbidOf("2003", 1, 999);
    send("chat_forbid", &brief);
    EXPECT_TRUE(forbidden("2003"));
    EXPECT_FALSE(mediator->hasForbidTimer("2003"));
    EXPECT_FALSE(mediator->forbidCountdowns().contains("2003"));

    // Operation 0 ends it at once, without a request.
    const int since = service.nextSeq();
    forbidChat lifted = forbidOf("2002", 0, 0);
    send("chat_forbid", &lifted);
    EXPECT_FALSE(forbidden("2002"));
    EXPECT_FALSE(mediator->hasForbidTimer("2002"));
    EXPECT_FALSE(requestTypes(since).contains(kodec::FORBID_CHAT_REQ));
}

TEST_F(ChatForbidBookkeeping, TheOwnForbidDisablesAndReenablesTheEntry)
{
    enter(QStringLiteral("2001"));
    mediator->tabView()->show();
    MessageInput *input = mediator->chatForm()->messageInput();
    const CPlainTextEdit *editor = input->findChild<CPlainTextEdit *>();
    ASSERT_NE(editor, nullptr);
    // isVisibleTo asks whether the editor would show if the entry did, so the checks follow the
    // entry's own switching and not whether a window is on screen.
    ASSERT_TRUE(editor->isVisibleTo(input));
    // The id is that of the user who entered, which makes this the own forbid. 1500 ms is enough
    // for a countdown, where 999 is not.
    forbidChat own = forbidOf("2001", 1, 1500);
    send("chat_forbid", &own);
    EXPECT_FALSE(editor->isVisibleTo(input));
    ASSERT_TRUE(testsupport::waitUntil([&] { return editor->isVisibleTo(input); }, 15000)) << "the countdown's end";
    EXPECT_FALSE(forbidden("2001"));
}

TEST_F(ChatForbidBookkeeping, TheForbidListByRoleWithASkewedServiceClock)
{
    struct Case
    {
        const char *userId;
        bool timers;
    };
    for (const Case &c : {Case{"1001", true}, Case{"1002", true}, Case{"2001", false}}) {
        SCOPED_TRACE(c.userId);
        // From the second user on, the mediator of the previous one still exists. Without a fresh
        // fixture its countdown for 2003 could satisfy the wait below at once.
        if (mediator) {
            TearDown();
            SetUp();
        }
        // The service's clock runs ten minutes ahead; a forbid of one minute ends in its clock.
        skewServiceClock(600000);
        // Measured with the local clock, this expiry would be 600000 + 60000 ms away, a countdown
        // of 660 seconds; with the offset it is 60. A JSON number is a double, which holds a
        // millisecond time exactly.
        const double expiry = double(serviceNowMs() + 60000);
        control(QStringLiteral("set_room"),
                {{"forbidden", QJsonObject{{"2003", QJsonObject{{"nickname", "Wang Lei"}, {"avatar_url", ""},
                                                                {"operation", 1}, {"timeout", 60000},
                                                                {"expired", expiry}}}}}});
        enter(QString::fromLatin1(c.userId));
        ASSERT_TRUE(testsupport::waitUntil([&] { return mediator->forbidCountdowns().contains("2003"); }, 10000));
        const int seconds = mediator->forbidCountdowns().value("2003").second;
        EXPECT_GE(seconds, 55);
        EXPECT_LE(seconds, 60) << "the offset moves the local clock to the service's";
        EXPECT_TRUE(forbidden("2003"));
        EXPECT_EQ(mediator->hasForbidTimer("2003"), c.timers);
        if (c.timers)
            EXPECT_GT(mediator->forbidTimerRemaining("2003"), 50000);

        // A past expiry, and one the list names while a countdown runs, change nothing here.
        forbidList list;
        forbidListItem past;
        past.user_id = QStringLiteral("2004");
        past.expired = quint64(serviceNowMs() - 5000);
        forbidListItem again;
        again.user_id = QStringLiteral("2003");
        // Five minutes ahead: if this item replaced the running countdown, its seconds would be
        // near 300 and not the value read above.
        again.expired = quint64(serviceNowMs() + 300000);
        list.items << past << again;
        send("loadforbid", &list);
        EXPECT_FALSE(mediator->forbidCountdowns().contains("2004"));
        EXPECT_FALSE(mediator->hasForbidTimer("2004"));
        EXPECT_EQ(mediator->forbidCountdowns().value("2003").second, seconds);
    }
}

TEST_F(ChatForbidBookkeeping, TheOwnForbidTimesBoundsAndTheLiftRequestAtItsEnd)
{
    DataSingleton::Instance()->setForbidChat(true);
    // The service is five minutes behind, so an end 1.5 s ahead in its clock lies 298.5 s in the
    // past by the local one. Without the offset no time would be left and no countdown would
    // start.
    skewServiceClock(-300000);
    // The student's own forbid ends 1.5 s from now in the service's clock, which runs behind.
    control(QStringLiteral("set_room"),
            {{"forbidden", QJsonObject{{"2001", QJsonObject{{"nickname", "Chen Yu"}, {"avatar_url", ""},
                                                            {"operation", 1}, {"timeout", 1500},
                                                            {"expired", double(serviceNowMs() + 1500)}}}}}});
    const int since = service.nextSeq();
    enter(QStringLiteral("2001"), GlobalEnum::ClassTypeOVS);
    ASSERT_EQ(waitRequests(kodec::GET_FORBID_CHAT_TIME_REQ, 1, since).size(), 1);
    // The timer's entry stays after its end, so this wait cannot miss a countdown of 1.5 s.
    ASSERT_TRUE(testsupport::waitUntil([&] { return mediator->hasForbidTimer("2001"); }, 10000));
    const QJsonArray lifts = waitRequests(kodec::FORBID_CHAT_REQ, 1, since);
    ASSERT_EQ(lifts.size(), 1) << "the countdown's end asks the server";
    const QJsonObject lift = lifts.at(0).toObject().value("body").toObject().value("forbid_chat").toObject();
    EXPECT_EQ(lift.value("user_id").toString(), QStringLiteral("2001"));
    EXPECT_EQ(lift.value("operation").toInt(), 0);
    EXPECT_EQ(lift.value("timeout").toInt(), 0);
    // -1 means that no timer is running, not that there is no entry, so the two checks belong
    // together.
    EXPECT_EQ(mediator->forbidTimerRemaining("2001"), -1) << "stopped, its entry kept";
    EXPECT_TRUE(mediator->hasForbidTimer("2001"));

    // The bounds: nothing left, 20 minutes or more left, and 30 s left.
    struct Case
    {
        qint64 leftMs;
        bool starts;
    };
    // The one case that starts a timer comes last: the others expect -1, and a timer left running
    // by an earlier case would fail them. 0 and 1200000 stand exactly on the bounds and start
    // nothing.
    for (const Case &c : {Case{0, false}, Case{-1000, false}, Case{1200000, false}, Case{1500000, false},
                          Case{30000, true}}) {
        SCOPED_TRACE(c.leftMs);
        getforbiddedtime end;
        // Despite its name, duration carries an end time in the service's clock and not a length.
        end.duration = quint64(serviceNowMs() + c.leftMs);
        send("myforbidded_duration", &end);
        const int remaining = mediator->forbidTimerRemaining("2001");
        if (c.starts) {
            EXPECT_GT(remaining, 25000);
            EXPECT_LE(remaining, 30000);
        } else {
            EXPECT_EQ(remaining, -1);
        }
    }
}

TEST_F(ChatForbidBookkeeping, ShieldListsAndBroadcastsByRole)
{
    DataSingleton *data = DataSingleton::Instance();
    for (const char *userId : {"1001", "2001"}) {
        SCOPED_TRACE(userId);
        if (mediator) {
            TearDown();
            SetUp();
        }
        enter(QString::fromLatin1(userId));
        const bool staff = data->isTeacher();
        shieldspeakList list;
        list.user_list << QStringLiteral("2002") << QStringLiteral("2003");
        send("refreshshieldspeak", &list);
        shieldspeakList one;
        one.user_list << QStringLiteral("2004");
        send("refreshshieldspeak", &one);
        const QSet<QString> listed{"2002", "2003", "2004"};
        EXPECT_EQ(data->getShieldToSpeakSet(), listed) << "a list only adds";

        shieldNoticeBoardcast off;
        off.user_id = QStringLiteral("2002");
        off.operate = 0;
        send("updateShieldSpeakerStatus", &off);
        shieldNoticeBoardcast on;
        on.user_id = QStringLiteral("2001");
        on.operate = 1;
        send("updateShieldSpeakerStatus", &on);
        shieldNoticeBoardcast odd;
        odd.user_id = QStringLiteral("2003");
        odd.operate = 7;
        // 7 is neither of the two known values and leaves the set as it is, so 2003 stays for both
        // roles.
        send("updateShieldSpeakerStatus", &odd);
        // From the listed three, the staff's set loses 2002 and gains 2001; the student's set
        // ignores both broadcasts.
        const QSet<QString> expected = staff ? QSet<QString>{"2001", "2003", "2004"} : QSet<QString>{"2002", "2003", "2004"};
        EXPECT_EQ(data->getShieldToSpeakSet(), expected) << "by the staff only";

        shieldspeakList none;
        send("refreshshieldspeak", &none);
        EXPECT_TRUE(data->getShieldToSpeakSet().isEmpty());
    }

    // The teacher's shield from the panel counts at once, before the service answers.
    TearDown();
    SetUp();
    enter(QStringLiteral("1001"));
    const int since = service.nextSeq();
    emit mediator->chatForm()->setShieldToSpeak(QStringLiteral("2002"), 1);
    EXPECT_TRUE(data->getShieldToSpeakSet().contains("2002"));
    ASSERT_EQ(waitRequests(kodec::FORBID_CHAT_NO_FEEL_REQ, 1, since).size(), 1);
    // The lift waits until the service holds the shield, so that the last check cannot be mixed up
    // with a first request still on its way.
    ASSERT_TRUE(testsupport::waitUntil([&] { return service.call("room").value("room").toObject().value("shielded")
                                                        .toArray().contains("2002"); }, 10000));
    emit mediator->chatForm()->setShieldToSpeak(QStringLiteral("2002"), 0);
    EXPECT_FALSE(data->getShieldToSpeakSet().contains("2002"));
}
