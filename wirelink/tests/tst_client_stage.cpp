// Stage, grant and window messages and the media player's status messages, with their records.
#include "clientfixture.h"
#include <testsupport/reportlog.h>

#include "msg_type.pb.h"

#include <wirelink/grant_user_info.h>
#include <wirelink/publicclassuserstageupinfo.h>

#include <mirrow/mirrow.h>

namespace {

// The MSG records of the request builders (msgname ending in _REQ) by name.
QJsonObject builderReport(const QList<QJsonObject> &records, const QString &name)
{
    // A later match overwrites an earlier one, so with two records of the same name the last one
    // is returned. A name that was not logged gives an empty object, whose size of 0 also fails
    // the checks that expect a size of 2.
    QJsonObject found;
    for (const QJsonObject &r : records) {
        if (text(content(r), "msgname") == name)
            found = content(r);
    }
    return found;
}

grant_user_info grant(const QString &userId, quint32 type, bool granted)
{
    // The nickname is filled in although the grant and revoke requests are expected to carry the
    // user id and type alone, so a nickname that slipped into the body would fail the whole-object
    // comparison. The granted flag has no field there either: it decides which of the two message
    // types goes out.
    grant_user_info user;
    user.user_id = userId;
    user.nickname = QStringLiteral("Wang Fang");
    user.type = type;
    user.granted = granted;
    return user;
}

} // namespace

using ClientStage = ClientTest;

TEST_F(ClientStage, StageGrantAndWindowRequestsCarryTheirMembers)
{
    // The room has to be joined first: the token compared below is read from the join information,
    // and the requests are sent as user 1001.
    joinRoom();
    // Taken after the join, so that the requests fetched below are the ones this test caused.
    const int since = service.nextSeq();
    link->sendWindowMove(QStringLiteral("w1"), QPoint(10, 20));
    // One method serves two messages: true sends STAGE_UP_REQ and false STAGE_DOWN_REQ. The two
    // calls pass different points, so a point in the wrong message would be noticed.
    link->sendStageUpDownP2P(true, QStringLiteral("w2"), QStringLiteral("2001"), QPoint(5, 6), Mirrow::ClientStudent);
    link->sendStageUpDownP2P(false, QStringLiteral("w2"), QStringLiteral("2001"), QPoint(7, 8), Mirrow::ClientStudent);
    // The same user and type go out twice, and the flag alone turns the first call into
    // GRANT_PRIVILEGE_REQ and the second into REVOKE_PRIVILEGE_REQ.
    link->setStudentGrant(grant(QStringLiteral("2002"), 1, true));
    link->setStudentGrant(grant(QStringLiteral("2002"), 1, false));
    link->sendRefuseStageUp(QStringLiteral("1001"));
    // User 2003 is passed once as text and once as a number. The first must end up in user_id and
    // the second in channel_user_id, and the JSON types in the table keep the two apart.
    link->sendStageNotification(QStringLiteral("2003"), true, QStringLiteral("w3"), 2003, QPoint(1, 2));
    link->getStageUserList();

    // One entry for each message type sent above. No type appears twice, so every lookup below
    // expects exactly one request. The fields are compared as a whole object: an extra field fails
    // just as a missing one does.
    const struct {
        kodec::MsgType type;
        const char *member;
        QJsonObject fields;
    } cases[] = {
        {kodec::WINDOW_MOVE_REQ, "window_move",
         {{QStringLiteral("window_id"), QStringLiteral("w1")},
          {QStringLiteral("points"), QJsonArray{QJsonObject{{QStringLiteral("x"), 10}, {QStringLiteral("y"), 20}}}}}},
        {kodec::STAGE_UP_REQ, "stage_up",
         {{QStringLiteral("window_id"), QStringLiteral("w2")},
          {QStringLiteral("user_id"), QStringLiteral("2001")},
          {QStringLiteral("point"), QJsonObject{{QStringLiteral("x"), 5}, {QStringLiteral("y"), 6}}}}},
        // No point, whatever was passed.
        {kodec::STAGE_DOWN_REQ, "stage_down",
         {{QStringLiteral("window_id"), QStringLiteral("w2")}, {QStringLiteral("user_id"), QStringLiteral("2001")}}},
        {kodec::GRANT_PRIVILEGE_REQ, "grant_privilege",
         {{QStringLiteral("user_id"), QStringLiteral("2002")}, {QStringLiteral("type"), 1}}},
        {kodec::REVOKE_PRIVILEGE_REQ, "revoke_privilege",
         {{QStringLiteral("user_id"), QStringLiteral("2002")}, {QStringLiteral("type"), 1}}},
        {kodec::REFUSE_STAGE_UP_REQ, "refuse_stage_up", {{QStringLiteral("teacher_id"), QStringLiteral("1001")}}},
        {kodec::STAGE_NOTIFICATION_REQ, "stage_notification",
         {{QStringLiteral("operate_type"), true},
          {QStringLiteral("window_id"), QStringLiteral("w3")},
          {QStringLiteral("channel_user_id"), 2003},
          {QStringLiteral("point"), QJsonObject{{QStringLiteral("x"), 1}, {QStringLiteral("y"), 2}}},
          {QStringLiteral("user_id"), QStringLiteral("2003")}}},
        {kodec::GET_STAGE_USER_LIST_REQ, "get_stage_user_list", {}},
    };
    const QString token = Mirrow::getInstance()->m_pJoinRoomInfo->token;
    for (const auto &c : cases) {
        // Requests are fetched type by type, so the test does not depend on the order in which the
        // different types were sent.
        const QJsonArray sent = waitRequests(c.type, 1, since);
        // This has to stop the test on a mismatch, because first() on an empty array is not
        // allowed.
        ASSERT_EQ(sent.size(), 1) << c.member;
        const QJsonObject request = sent.first().toObject();
        EXPECT_EQ(text(request, "member"), QString::fromLatin1(c.member));
        EXPECT_EQ(member(request, c.member), c.fields) << c.member;
        EXPECT_EQ(text(request, "token"), token) << c.member;
        EXPECT_EQ(text(request, "from_user"), QStringLiteral("1001")) << c.member;
        EXPECT_EQ(text(request, "to_user"), QString()) << c.member << ": the affected user is named in the body";
    }

    const QList<QJsonObject> logged = reports(QStringLiteral("MSG"));
    // The report is compared in full as well. It names the window under msgArgv and says nothing
    // of the points, although the request itself carries them.
    EXPECT_EQ(builderReport(logged, QStringLiteral("WINDOW_MOVE_REQ")),
              (QJsonObject{{QStringLiteral("msgname"), QStringLiteral("WINDOW_MOVE_REQ")},
                           {QStringLiteral("msgType"), 300},
                           {QStringLiteral("msgArgv"), QStringLiteral("w1")}}));
    EXPECT_EQ(builderReport(logged, QStringLiteral("REFUSE_STAGE_UP_REQ")),
              (QJsonObject{{QStringLiteral("msgname"), QStringLiteral("REFUSE_STAGE_UP_REQ")},
                           {QStringLiteral("msgType"), 430},
                           {QStringLiteral("teacher_id"), QStringLiteral("1001")}}));
    // These builders log no arguments, so msgname and msgType are the two entries expected. Since
    // a record that was not found has size 0, the check also proves that each one was written.
    for (const char *name : {"STAGE_UP_REQ", "STAGE_DOWN_REQ", "GRANT_PRIVILEGE_REQ", "REVOKE_PRIVILEGE_REQ",
                             "STAGE_NOTIFICATION_REQ", "GET_STAGE_USER_LIST_REQ"})
        EXPECT_EQ(builderReport(logged, QString::fromLatin1(name)).size(), 2) << name;
}

TEST_F(ClientStage, PrivilegeBroadcastsAndNoticesBecomeRecordsAndStageAnswersReachNobody)
{
    joinRoom();
    // Fifteen types are registered but just four of them are expected to arrive. Registering for
    // the silent ones is what gives their absence a meaning: they were asked for and still not
    // delivered.
    processor(QStringLiteral("P"),
              {kodec::GRANT_PRIVILEGE_RES, kodec::GRANT_PRIVILEGE_BROADCAST, kodec::GRANT_PRIVILEGE_P2P,
               kodec::REVOKE_PRIVILEGE_RES, kodec::REVOKE_PRIVILEGE_BROADCAST, kodec::REVOKE_PRIVILEGE_P2P,
               kodec::STAGE_UP_RES, kodec::STAGE_UP_BROADCAST, kodec::STAGE_DOWN_RES, kodec::STAGE_DOWN_BROADCAST,
               kodec::WINDOW_MOVE_RES, kodec::GET_STAGE_USER_LIST_RES, kodec::STAGE_NOTIFICATION_RES,
               kodec::REFUSE_STAGE_UP_RES, kodec::REFUSE_STAGE_UP_P2P});
    const int since = service.nextSeq();
    link->sendStageUpDownP2P(true, QStringLiteral("w2"), QStringLiteral("2001"), QPoint(5, 6), Mirrow::ClientStudent);
    link->sendWindowMove(QStringLiteral("w2"), QPoint(40, 30));
    link->getStageUserList();
    link->sendStageNotification(QStringLiteral("2001"), true, QStringLiteral("w2"), 0, QPoint(40, 30));
    link->sendStageUpDownP2P(false, QStringLiteral("w2"), QStringLiteral("2001"), QPoint(), Mirrow::ClientStudent);
    link->sendRefuseStageUp(QStringLiteral("1001"));
    link->setStudentGrant(grant(QStringLiteral("2002"), 1, true));
    link->setStudentGrant(grant(QStringLiteral("2002"), 1, false));
    // The revoke is the last request sent. Waiting until the service has it, before pushing
    // anything, keeps the pushed notices behind the traffic of the real requests, and the order
    // checked below relies on that.
    ASSERT_EQ(waitRequests(kodec::REVOKE_PRIVILEGE_REQ, 1, since).size(), 1);
    // The privilege notices go to the user concerned; here they are pushed to this client.
    push(kodec::REVOKE_PRIVILEGE_P2P, {{QStringLiteral("revoke_privilege_p2p"), QJsonObject{{QStringLiteral("type"), 1}}}});
    // Type 2 differs from the 1 in the revoke notice and in the requests, so a record cannot pass
    // by holding a value from another message.
    push(kodec::GRANT_PRIVILEGE_P2P, {{QStringLiteral("grant_privilege_p2p"), QJsonObject{{QStringLiteral("type"), 2}}}});
    // The grant notice was pushed last, so once it is delivered, whatever was sent ahead of it on
    // the connection has been handled too.
    ASSERT_TRUE(waitForDeliveries(kodec::GRANT_PRIVILEGE_P2P));

    // The list of types in order of arrival checks two things in one comparison: the sequence, and
    // that none of the other eleven registered types slipped in.
    QList<int> types;
    for (const Delivery &d : deliveries)
        types << d.type;
    EXPECT_EQ(types, (QList<int>{kodec::GRANT_PRIVILEGE_BROADCAST, kodec::REVOKE_PRIVILEGE_BROADCAST,
                                 kodec::REVOKE_PRIVILEGE_P2P, kodec::GRANT_PRIVILEGE_P2P}));
    // The two broadcasts have no record type of their own here. Their values travel in the base
    // members: the grant of type 1 to user 2002 arrives as code 1 and msg "2002", and the revoke
    // looks the same, so only the message type tells them apart.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(deliveries.at(i).copy->code, 1) << "the privilege";
        EXPECT_EQ(deliveries.at(i).copy->msg, QStringLiteral("2002")) << "the user";
    }
    // Positions 2 and 3 are the pushed notices in the order of pushing, the revoke first.
    const grant_user_info *revoked = deliveries.at(2).as<grant_user_info>();
    const grant_user_info *granted = deliveries.at(3).as<grant_user_info>();
    ASSERT_NE(revoked, nullptr);
    ASSERT_NE(granted, nullptr);
    EXPECT_EQ(revoked->type, 1u);
    // The payload held nothing but the type. Whether the privilege is given or taken follows from
    // the message type, so the revoke notice must yield false and the grant notice true.
    EXPECT_FALSE(revoked->granted);
    // A notice is addressed to the user concerned and does not name them, so the id and the
    // nickname stay empty and a processor must not look for them here.
    EXPECT_EQ(revoked->user_id, QString());
    EXPECT_EQ(revoked->nickname, QString());
    EXPECT_EQ(granted->type, 2u);
    EXPECT_TRUE(granted->granted);

    EXPECT_EQ(content(dispatchReports(kodec::GRANT_PRIVILEGE_BROADCAST).first()),
              (QJsonObject{{QStringLiteral("msgname"), QStringLiteral("GRANT_PRIVILEGE_BROADCAST")},
                           {QStringLiteral("msgType"), 362},
                           {QStringLiteral("code"), 1},
                           {QStringLiteral("msg"), QStringLiteral("2002")}}));
    // The answer to the revoke was not delivered to the processor, yet it has a dispatch report.
    // Logging and delivery are separate: a missing delivery does not mean that the message went
    // unnoticed. The report carries no code or msg, unlike that of the broadcast above.
    EXPECT_EQ(content(dispatchReports(kodec::REVOKE_PRIVILEGE_RES).first()),
              (QJsonObject{{QStringLiteral("msgname"), QStringLiteral("REVOKE_PRIVILEGE_RES")},
                           {QStringLiteral("msgType"), 371}}));
    // The service did put the student on the stage and answered all of it.
    EXPECT_EQ(service.events({{QStringLiteral("event"), QStringLiteral("sent")}, {QStringLiteral("msg_type"), 282}}, since).size(), 1);
    EXPECT_EQ(service.events({{QStringLiteral("event"), QStringLiteral("sent")}, {QStringLiteral("msg_type"), 311}}, since).size(), 1);
}

TEST_F(ClientStage, AStageUpBroadcastOfAPublicClassNamesItsUser)
{
    joinRoom();
    processor(QStringLiteral("P"), {kodec::PUBLIC_CLASS_USER_STAGE_UP_BROADCAST});
    // The first push fills every field that the record is checked for, plus a token inside
    // user_info that none of the checks below expects to find.
    push(kodec::PUBLIC_CLASS_USER_STAGE_UP_BROADCAST,
         {{QStringLiteral("public_class_user_stage_up_broadcast"),
           QJsonObject{{QStringLiteral("stage_id"), QStringLiteral("stage-9")},
                       {QStringLiteral("channel_user_id"), 2002},
                       {QStringLiteral("user_info"),
                        QJsonObject{{QStringLiteral("user_id"), QStringLiteral("2002")},
                                    {QStringLiteral("nickname"), QStringLiteral("Wang Fang")},
                                    {QStringLiteral("avatar_url"), QStringLiteral("https://cdn.classroom.local/avatar/2002.png")},
                                    {QStringLiteral("user_type"), 1},
                                    {QStringLiteral("token"), QStringLiteral("not for the record")}}}}}});
    // The second push names the stage alone, to show what a record looks like when user_info and
    // the channel id are absent. Its different stage id proves that the second record is not a
    // copy of the first.
    push(kodec::PUBLIC_CLASS_USER_STAGE_UP_BROADCAST,
         {{QStringLiteral("public_class_user_stage_up_broadcast"), QJsonObject{{QStringLiteral("stage_id"), QStringLiteral("stage-10")}}}});
    // Both pushes have the same type, so the wait has to count to 2 before the second record may
    // be read.
    ASSERT_TRUE(waitForDeliveries(kodec::PUBLIC_CLASS_USER_STAGE_UP_BROADCAST, 2));

    const PublicClassUserStageUpInfo *full = deliveries.at(0).as<PublicClassUserStageUpInfo>();
    const PublicClassUserStageUpInfo *bare = deliveries.at(1).as<PublicClassUserStageUpInfo>();
    // The pointers are checked before use, because reading the members through a null pointer
    // would crash the test program instead of failing this test.
    ASSERT_NE(full, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(full->stage_id, QStringLiteral("stage-9"));
    EXPECT_EQ(full->channel_user_id, 2002u);
    EXPECT_EQ(full->user.user_id, QStringLiteral("2002"));
    EXPECT_EQ(full->user.nickname, QStringLiteral("Wang Fang"));
    EXPECT_EQ(full->user.avatar_url, QStringLiteral("https://cdn.classroom.local/avatar/2002.png"));
    EXPECT_EQ(full->user.user_type, 1);
    // This broadcast leaves the base code alone, in contrast to the privilege broadcasts, which
    // use it for the type.
    EXPECT_EQ(full->code, 0);
    EXPECT_EQ(bare->stage_id, QStringLiteral("stage-10"));
    // Without user_info the user part keeps empty strings and a user_type of 0. A reader has to
    // treat an empty user_id as a broadcast that named nobody.
    EXPECT_EQ(bare->user.user_id, QString());
    EXPECT_EQ(bare->user.nickname, QString());
    EXPECT_EQ(bare->user.user_type, 0);
}

TEST_F(ClientStage, MediaStatusRequestsCarryTheirMembersAndTheirAnswersReachNobody)
{
    joinRoom();
    // The answers to the status and location requests are registered to show that they are not
    // delivered. The live status broadcast is the marker that is pushed at the end.
    processor(QStringLiteral("P"), {kodec::SET_MEDIA_STATUS_RES, kodec::MEDIA_LOCATION_CHANGE_RES,
                                    kodec::LIVE_STATUS_CHANGE_BROADCAST});
    const int since = service.nextSeq();
    link->broadChangeMediaStatus(1, 1, QStringLiteral("https://media.classroom.local/v-301/high.mp4"), 95,
                                 QStringLiteral("v-301"), QStringLiteral("Falling objects"));
    link->sendChangeMediaStatus(5, 1, QPoint(120, 80), 640, 360, QStringLiteral("v-301"));
    link->broadGetMediaStatus();
    link->broadGetMediaInfo();
    // Numbers no enum names go out as they are.
    link->broadChangeMediaStatus(9, 7, QString(), 0, QStringLiteral("v-302"), QString());

    // Two status requests are awaited, since broadChangeMediaStatus() is called twice, and one for
    // each of the other three calls.
    const QJsonArray status = waitRequests(kodec::SET_MEDIA_STATUS_REQ, 2, since);
    const QJsonArray location = waitRequests(kodec::MEDIA_LOCATION_CHANGE_REQ, 1, since);
    const QJsonArray query = waitRequests(kodec::GET_MEDIA_STATUS_LOCATION_REQ, 1, since);
    const QJsonArray info = waitRequests(kodec::QUERY_MEDIA_INFO_REQ, 1, since);
    // The sizes are asserted before the arrays are indexed. For the status requests, index 0 is
    // the full call and index 1 the one with the odd numbers.
    ASSERT_EQ(status.size(), 2);
    ASSERT_EQ(location.size(), 1);
    ASSERT_EQ(query.size(), 1);
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(member(status.at(0).toObject(), "set_media_status"),
              (QJsonObject{{QStringLiteral("status"), 1},
                           {QStringLiteral("type"), 1},
                           {QStringLiteral("src_url"), QStringLiteral("https://media.classroom.local/v-301/high.mp4")},
                           {QStringLiteral("play_time"), 95.0},
                           {QStringLiteral("media_name"), QStringLiteral("Falling objects")},
                           {QStringLiteral("media_id"), QStringLiteral("v-301")}}));
    // The empty address, the time of 0 and the empty name must be missing, not present and empty,
    // because the objects are compared whole. Status 9 and type 7 arrive unchanged.
    EXPECT_EQ(member(status.at(1).toObject(), "set_media_status"),
              (QJsonObject{{QStringLiteral("status"), 9}, {QStringLiteral("type"), 7},
                           {QStringLiteral("media_id"), QStringLiteral("v-302")}}));
    EXPECT_EQ(member(location.first().toObject(), "media_location_change"),
              (QJsonObject{{QStringLiteral("location_type"), 5},
                           {QStringLiteral("point"), QJsonObject{{QStringLiteral("x"), 120}, {QStringLiteral("y"), 80}}},
                           {QStringLiteral("width"), 640},
                           {QStringLiteral("height"), 360},
                           {QStringLiteral("media_type"), 1},
                           {QStringLiteral("media_id"), QStringLiteral("v-301")}}));
    const QString token = Mirrow::getInstance()->m_pJoinRoomInfo->token;
    // Both queries are built without a message of their own: the member name is empty and the body
    // holds the token and nothing else.
    for (const QJsonArray &bare : {query, info}) {
        EXPECT_EQ(text(bare.first().toObject(), "member"), QString()) << "the token alone";
        EXPECT_EQ(object(bare.first().toObject(), "body"), (QJsonObject{{QStringLiteral("token"), token}}));
    }

    const QList<QJsonObject> logged = reports(QStringLiteral("MSG"));
    // builderReport() returns the last record of a name, which belongs to the second call with its
    // time of 0.
    EXPECT_EQ(builderReport(logged, QStringLiteral("SET_MEDIA_STATUS_REQ")).value(QStringLiteral("timepoint")).toInt(), 0)
        << "the last of the two";
    // The first call's record needs its own search that stops at the first match, because
    // builderReport() would hand back the second call's.
    QJsonObject first;
    for (const QJsonObject &r : logged) {
        if (text(content(r), "msgname") == QStringLiteral("SET_MEDIA_STATUS_REQ")) {
            first = content(r);
            break;
        }
    }
    // The report uses other keys than the request: status becomes toStatus, src_url becomes url,
    // play_time becomes timepoint, media_id becomes id and media_name becomes medianame. Anything
    // that reads the log depends on these names.
    EXPECT_EQ(first, (QJsonObject{{QStringLiteral("msgname"), QStringLiteral("SET_MEDIA_STATUS_REQ")},
                                  {QStringLiteral("msgType"), 650},
                                  {QStringLiteral("toStatus"), 1},
                                  {QStringLiteral("type"), 1},
                                  {QStringLiteral("url"), QStringLiteral("https://media.classroom.local/v-301/high.mp4")},
                                  {QStringLiteral("timepoint"), 95},
                                  {QStringLiteral("id"), QStringLiteral("v-301")},
                                  {QStringLiteral("medianame"), QStringLiteral("Falling objects")}}));
    // The point is logged as the text "120,80", while the request carries it as an object with x
    // and y.
    EXPECT_EQ(builderReport(logged, QStringLiteral("MEDIA_LOCATION_CHANGE_REQ")),
              (QJsonObject{{QStringLiteral("msgname"), QStringLiteral("MEDIA_LOCATION_CHANGE_REQ")},
                           {QStringLiteral("msgType"), 620},
                           {QStringLiteral("changeWinType"), 5},
                           {QStringLiteral("Mediatype"), 1},
                           {QStringLiteral("point"), QStringLiteral("120,80")},
                           {QStringLiteral("width"), 640},
                           {QStringLiteral("height"), 360},
                           {QStringLiteral("id"), QStringLiteral("v-301")}}));
    EXPECT_EQ(builderReport(logged, QStringLiteral("GET_MEDIA_STATUS_LOCATION_REQ")).value(QStringLiteral("msgType")).toInt(), 640);
    EXPECT_EQ(builderReport(logged, QStringLiteral("QUERY_MEDIA_INFO_REQ")).value(QStringLiteral("msgType")).toInt(), 600);

    // The service answered all of it; the answers to the status and location reach nobody.
    push(kodec::LIVE_STATUS_CHANGE_BROADCAST, {{QStringLiteral("live_status_change"), QJsonObject{{QStringLiteral("status"), 1}}}});
    // The broadcast is pushed after the requests were received, and its arrival ends the wait.
    // That it is then the single delivery shows that the two registered answers were dropped.
    ASSERT_TRUE(waitForDeliveries(kodec::LIVE_STATUS_CHANGE_BROADCAST));
    EXPECT_EQ(deliveries.size(), 1);
    // The service sent type 651 twice, once for each status request, and 621 once for the
    // location. So the answers existed, and the single delivery above is not due to a silent
    // service.
    EXPECT_EQ(service.events({{QStringLiteral("event"), QStringLiteral("sent")}, {QStringLiteral("msg_type"), 651}}, since).size(), 2);
    EXPECT_EQ(service.events({{QStringLiteral("event"), QStringLiteral("sent")}, {QStringLiteral("msg_type"), 621}}, since).size(), 1);
}
