// The student table filled from the classroom service's answer to joining its RTC room, marked
// from the answer's lists as the six-seat class marks its members.
#include "studenttablesupport.h"

#include <corekit/clickablelabel.h>
#include <testsupport/classroomservice.h>
#include <testsupport/roomclient.h>
#include <testsupport/waituntil.h>
#include <wirelink/imessageprocesser.h>
#include <wirelink/rtcroomuserinfos.h>
#include <wirelink/wirelink.h>

#include <msg_type.pb.h>

#include <QJsonArray>

#include <optional>

using namespace tabletest;

namespace {

// Keeps a copy of the join answer (the record belongs to WireLink).
struct JoinAnswer : IMessageProcesser
{
    // The cast gives null for a record of another type, so only an RtcRoomUserInfos fills answer.
    // Until one arrives the optional stays empty, which is what the test's wait looks at.
    void procMessage(kodec::MsgType, Context *record) override
    {
        if (auto *infos = dynamic_cast<RtcRoomUserInfos *>(record))
            answer = *infos;
    }
    std::optional<RtcRoomUserInfos> answer;
};

} // namespace

class StudentTableRoom : public TableTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the service, because the link can only be pointed at
        // a service that is already running. A fatal failure here makes gtest skip the test body.
        TableTest::SetUp();
        QString error;
        ASSERT_TRUE(service.start(&error)) << error.toStdString();
        link = roomclient::pointAt(service);
        ASSERT_TRUE(roomclient::joinAs(link, QStringLiteral("1001")));
    }
    void TearDown() override
    {
        // Taken down in the reverse order: the link leaves the service while the service member
        // and the base fixture's objects still exist.
        roomclient::takeOff(link, service);
        TableTest::TearDown();
    }
    void control(const QString &cmd, const QJsonObject &args)
    {
        // A failed ASSERT leaves only this helper, not the calling test. The failure is recorded
        // with the command's name and the service's error text, and the test goes on.
        const QJsonObject answer = service.call(cmd, args);
        ASSERT_TRUE(answer.value(QStringLiteral("ok")).toBool())
            << cmd.toStdString() << ": " << answer.value(QStringLiteral("error")).toString().toStdString();
    }

    ClassroomService service;
    WireLink *link = nullptr;
};

TEST_F(StudentTableRoom, JoinAnswerFillsTheTable)
{
    // Three students join in this order; one raises a hand, one is listed offline.
    for (const char *id : {"2003", "2001", "2002"})
        control(QStringLiteral("video_join"), {{QStringLiteral("user_id"), QString::fromLatin1(id)}});
    control(QStringLiteral("video_hand"), {{QStringLiteral("user_id"), QStringLiteral("2001")}});
    control(QStringLiteral("set_room"), {{QStringLiteral("rtc_offline"), QJsonArray{QStringLiteral("2002")}},
                                         {QStringLiteral("rtc_mic_disabled"), QJsonArray{QStringLiteral("2003")}}});

    JoinAnswer joined;
    // Registered before the request goes out, so the answer cannot arrive unheard.
    link->registerMsgResponseCall({kodec::JOIN_RTC_ROOM_RES}, &joined);
    link->joinRtcRoom(1001);
    const bool answered = testsupport::waitUntil([&] { return joined.answer.has_value(); }, 10000);
    // Unregistered before the ASSERT below, which may return from the test: joined lives on this
    // stack frame, and the link must not keep a pointer to it.
    link->unregisterMsgResponseCall(&joined);
    ASSERT_TRUE(answered) << "no answer to joining the RTC room";

    QList<RtcUserInfo> users;
    // Each user is taken by value, so the marks go onto a copy and the answer stays as received. A
    // mark is true when the user's id stands in the matching list.
    for (RtcUserInfo user : joined.answer->user_list) {
        user.is_offline = joined.answer->offline_user_list.contains(user.user_id);
        user.is_hands_up = joined.answer->hands_up_list.contains(user.user_id);
        user.is_mic_disabled = joined.answer->mic_disabled_list.contains(user.user_id);
        users << user;
    }
    QStringList listed;
    for (const RtcUserInfo &user : users)
        listed << user.user_id;
    // Makes sure the teacher and the offline student really are handed to the view. Without this,
    // their absence from the rows would prove nothing about the view's filtering.
    ASSERT_TRUE(listed.contains(QStringLiteral("1001")) && listed.contains(QStringLiteral("2002"))) << listed.join(',').toStdString();

    view->setStudentList(users);
    // The teacher and the offline student are left out; the order is the order of joining.
    EXPECT_EQ(rowIds(), QStringList({"2003", "2001"}));
    EXPECT_EQ(countText(), QStringLiteral("student(2)"));
    const StuStatusInfo &first = view->students().at(0);
    const StuStatusInfo &second = view->students().at(1);
    EXPECT_EQ(first.nickname, QStringLiteral("Li Hao"));
    EXPECT_TRUE(first.micMute && !first.handsUp);
    EXPECT_EQ(second.nickname, QStringLiteral("Chen Yu"));
    EXPECT_TRUE(second.handsUp && !second.micMute);
    // The sequence follows joining, not the ids: 2003 joined before 2001 and so has the smaller
    // number.
    EXPECT_LT(first.seq, second.seq);
    EXPECT_TRUE(button(QStringLiteral("2003"), Mic)->getSelect());
}
