// Co-streaming keeps the stage to the picked student, against the classroom service: students in
// the RTC channel without a pick are muted and let down at every check, and the stage-up of a
// student someone else picked is answered with a let-down at once.
#include "costreamfixture.h"
#include "videofixture.h"
#include "videomediatoropenclass.h"
#include "videopartneragora.h"
#include "videoproxy.h"

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <msg_type.pb.h>

#include <QJsonArray>

namespace {

QString strayMuteLine(uint uid)
{
    return QStringLiteral("param setObject rtc.audio.mute_peer {\"uid\":%1,\"mute\":true} = 0").arg(uid);
}

bool inPartnersChannel(VideoPartnerAgora *partner, uint uid)
{
    return partner && partner->joinedUsers().contains(uid);
}

// A while in which nothing is expected to happen.
void quietWhile(int ms)
{
    testsupport::waitUntil([] { return false; }, ms);
}

} // namespace

class CoStreamStray : public costream::CoStreamTest
{
};

TEST_F(CoStreamStray, StraysAreMutedAndLetDownAtEveryCheckWhileAStudentIsOn)
{
    ASSERT_TRUE(beginAndJoin());
    // Without a current student the check leaves the channel alone.
    const int quiet = service.nextSeq();
    control(QStringLiteral("stage_stray"), {{QStringLiteral("user_id"), QStringLiteral("2004")}, {QStringLiteral("video"), QStringLiteral("none")},
                                            {QStringLiteral("audio"), QStringLiteral("tone")}, {QStringLiteral("stays"), true}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return inPartnersChannel(mediator->partner(), 2004); }, 15000));
    quietWhile(3200);
    EXPECT_TRUE(letDowns(quiet).isEmpty());

    // With a student on the stage: the stubborn stray at every check (it stays when let down), a
    // second stray once (it leaves when let down), the student never.
    ASSERT_TRUE(pickAndWaitOnStage(QStringLiteral("2002")));
    const qint64 mark = reportlog::mark();
    const videotest::LayerLog layer;
    const int since = service.nextSeq();
    control(QStringLiteral("stage_stray"), {{QStringLiteral("user_id"), QStringLiteral("2003")}, {QStringLiteral("video"), QStringLiteral("none")},
                                            {QStringLiteral("audio"), QStringLiteral("silence")}});
    EXPECT_TRUE(testsupport::waitUntil([&] { return letDowns(since).count(QStringLiteral("2004")) >= 3; }, 12000))
        << letDowns(since).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(testsupport::waitUntil([&] { return letDowns(since).contains(QStringLiteral("2003")); }, 8000));
    EXPECT_TRUE(testsupport::waitUntil([&] { return rtcRole(2003) == 0; }, 10000)) << "let down, the stray leaves";
    EXPECT_EQ(rtcRole(2004), 1) << "the stubborn one stays";
    EXPECT_FALSE(letDowns(since).contains(QStringLiteral("2002")));
    EXPECT_EQ(mediator->currentStudentId(), QStringLiteral("2002"));
    EXPECT_GE(layer.calls().count(strayMuteLine(2004)), 3);
    EXPECT_FALSE(layer.calls().contains(strayMuteLine(2002)));

    // One report a stray and check, of the category "message".
    const QList<QJsonObject> reports =
        reportlog::withFunction(reportlog::since(mark, QStringLiteral("message")),
                                QStringLiteral("VideoMediatorOpenClass::onCheckLianmaiStudentStatus"));
    ASSERT_GE(reports.size(), 3);
    const QJsonObject content = reports.first().value(QStringLiteral("content")).toObject();
    EXPECT_EQ(content.value(QStringLiteral("msgname")).toString(), QStringLiteral("LianmaiMyDef"));
    EXPECT_EQ(content.value(QStringLiteral("tip")).toString(),
              QStringLiteral("agora room has other not lianmai student(uid is:2004), current lianmai student uid is:2002"));

    // Gone from the channel, the stray is let be.
    control(QStringLiteral("rtc_leave"), {{QStringLiteral("channel"), channel()}, {QStringLiteral("uid"), 2004}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return !inPartnersChannel(mediator->partner(), 2004); }, 10000));
    const int after = service.nextSeq();
    quietWhile(3200);
    EXPECT_TRUE(letDowns(after).isEmpty()) << letDowns(after).join(QLatin1Char(' ')).toStdString();
}

TEST_F(CoStreamStray, AStageUpOfSomeoneElsesPickIsLetDownAtOnce)
{
    ASSERT_TRUE(beginAndJoin());
    const QString stage = mediator->proxy()->stageId();
    raiseHand(QStringLiteral("2003"), QStringLiteral("#ff00ff"), QStringLiteral("silence"));
    const int since = service.nextSeq();
    // The assistant, played by the service, picks the student, who goes up by itself.
    const QJsonObject pick{{QStringLiteral("stage_id"), stage}, {QStringLiteral("user_id"), QStringLiteral("2003")},
                           {QStringLiteral("channel_teacher_id"), 1002}};
    control(QStringLiteral("as_user"), {{QStringLiteral("user_id"), QStringLiteral("1002")},
                                        {QStringLiteral("msg_type"), int(kodec::PUBLIC_CLASS_PICK_HANDS_UP_USER_TO_STAGE_REQ)},
                                        {QStringLiteral("message"), QJsonObject{{QStringLiteral("public_class_pick_hands_up_user_to_stage_req"), pick}}}});
    const QJsonArray up = service.waitEvents({{QStringLiteral("event"), QStringLiteral("sent")},
                                              {QStringLiteral("msg_type"), int(kodec::PUBLIC_CLASS_USER_STAGE_UP_BROADCAST)},
                                              {QStringLiteral("session"), 1}},
                                             1, since, 20000);
    ASSERT_EQ(up.size(), 1);
    // No student of the teacher's is on: the check would leave it; the broadcast does not.
    EXPECT_TRUE(testsupport::waitUntil([&] { return letDowns(since) == QStringList{"2003"}; }, 5000));
    const QList<QJsonObject> downs = requests(kodec::PUBLIC_CLASS_LET_USER_STAGE_DOWN_REQ, since);
    ASSERT_EQ(downs.size(), 1);
    EXPECT_EQ(downs.first(), (QJsonObject{{"stage_id", stage}, {"user_id", "2003"}}));
    EXPECT_TRUE(mediator->stagedUsers().contains(QStringLiteral("2003")));
    EXPECT_EQ(studentView(), nullptr);
    EXPECT_TRUE(testsupport::waitUntil([&] { return rtcRole(2003) == 0; }, 10000)) << "let down, it leaves the channel";
}
