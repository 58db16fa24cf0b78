// The chat family against the classroom service: the requests' bytes and reports, and the records of its answers and broadcasts.
#include "clientfixture.h"
#include "fieldbytes.h"
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <mirrow/mirrow.h>

#include <functional>

using namespace fieldbytes;

namespace {

// A time far ahead, so that a forbid the test seeds does not run out while it runs.
constexpr qint64 kForbiddenUntil = 4102444800000; // 2100-01-01

} // namespace

using ClientChat = ClientTest;

// Every request goes out in one burst on a single connection, then one table checks it from two
// sides: the bytes the service received and the record the client logged. The calls vary between
// zero, ordinary and overflowing arguments, so that dropped zeros, changed units and clamped
// values each show up in at least one row. Chat messages have no record of their own and are
// checked separately at the end.
TEST_F(ClientChat, RequestsCarryTheirMemberAndFieldsAndReportTheirArguments)
{
    // Not connected yet: nothing at all.
    EXPECT_EQ(link->broadMessage(QStringLiteral("too early"), 1, kodec::CHAT_REQ), QString());
    // The refused call must leave no trace. The returned number is empty, and a log line under MSG
    // would mean that the message was numbered or wrapped before the connection was looked at.
    EXPECT_TRUE(reports(QStringLiteral("MSG")).isEmpty()) << "no record of its own, no envelope";
    // Sending must not connect by itself either. The service would have noted a connect event,
    // even for a connection that was dropped again.
    EXPECT_EQ(service.events({{QStringLiteral("event"), QStringLiteral("connect")}}).size(), 0);

    // Joining comes before both cursors below are taken, so that whatever the join itself sends
    // and logs stays out of the compared range.
    joinRoom();
    // There are two cursors because there are two histories. This number bounds what the service
    // noted, and the mark bounds what the client logged. Both must be taken before the first call,
    // or that call's row finds nothing.
    const int since = service.nextSeq();
    const qint64 mark = reportlog::mark();
    // The returned number is kept because it is the key to this message twice below: once in the
    // request the service received and once in the envelope's log entry.
    const QString chatNumber = link->broadMessage(QStringLiteral("Good morning"), 7, kodec::CHAT_REQ);
    // The text is three characters but nine bytes in UTF-8, so a length counted in characters
    // would give wrong bytes here, while the plain English message would still pass.
    const QString studentChatNumber = link->broadMessage(QStringLiteral("早上好"), 8, kodec::STUDENT_CHAT_REQ);
    // The begin id is 1 and not 0 on purpose: the record shows 1 while the bytes show no such
    // field, which proves that it is dropped on the way out. With 0 the two cases would look
    // alike.
    link->broadGetChatRecord(1, 200);
    // The time-out is given in seconds: 300 becomes 300000 in field 5, while the record keeps 300.
    link->broadForbidChat(QStringLiteral("2001"), QStringLiteral("Chen Yu"), 1, 300);
    // Operation 0 and time-out 0 leave only the two texts in the member, as protobuf does not
    // write a plain number that is zero. The record still lists both zeros, so the log tells a
    // lifted forbid from a missing argument.
    link->broadForbidChat(QStringLiteral("2002"), QStringLiteral("Wang Fang"), 0, 0);
    // 5000000 s are 5000000000 ms, above the 32-bit limit of 4294967295. Cut to 32 bits they would
    // become 705032704 ms, a forbid of about 8 days where nearly 58 were asked for. Clamping gives
    // the limit itself, about 49.7 days. The record keeps the 5000000 the caller gave.
    link->broadForbidChat(QStringLiteral("2003"), QStringLiteral("Li Hao"), 1, 5000000);
    // Locking is operation 1 and unlocking operation 0, so the pair covers a member with one field
    // and a member with none. Protobuf writes the empty one as its tag and a zero length, 6A 00
    // for field 13, and this differs from leaving the member out.
    link->broadChatControl(true);
    link->broadChatControl(false);
    // Page and page size differ, so swapping them would change the bytes and the record.
    link->refreshUserList(2, 3);
    link->refreshForbidList();
    // The caller names no type here, yet the expected member holds 1 in field 1: the link fills it
    // in. The record does not mention it.
    link->refreshGrantList();
    // An operation of 5 is neither on nor off, so a link that turned the argument into a flag
    // would send 1 and fail the row.
    link->shieldToSpeakInChat(QStringLiteral("2001"), 5);
    link->refreshShieldSpeakList();
    link->GetStudentForbidedTime();
    // The second argument is a null QString, which must be treated like an empty text: only field
    // 1 appears in the bytes.
    link->publishNotification(QStringLiteral("Homework: page 12"), QString());
    // This request and the query after it both take no arguments but differ on the wire: the
    // deletion carries no member at all, while the query carries member 68 with nothing in it.
    link->deleteNotification();
    link->requireNotification();
    // This must stay the last request, because the wait below takes its arrival as the sign that
    // the ones before it have arrived too. A call added after it could still be on its way when
    // the table is compared.
    link->getGroupCompetitionConfigReq();
    // An empty number is what the refused call returned before the connection, so a number that is
    // not empty shows that the message was accepted.
    EXPECT_FALSE(chatNumber.isEmpty());
    EXPECT_FALSE(studentChatNumber.isEmpty());

    // A row holds the type, the member's name in the body, the member's bytes and the expected
    // record. Rows stand in the order of the calls above, which matters for types sent more than
    // once: the three forbids and the two chat controls share a type and differ only in content.
    // An empty name stands for a body without a member. The two chat rows leave the record empty,
    // because their log entries are checked after the table.
    const QList<RequestCase> cases{
        {kodec::CHAT_REQ, "chat", bytesField(10, numberField(1, 7) + textField(2, QStringLiteral("Good morning"))), {}},
        // The caller's type goes out with the same member.
        {kodec::STUDENT_CHAT_REQ, "chat", bytesField(10, numberField(1, 8) + textField(2, QStringLiteral("早上好"))), {}},
        // The page size only: the begin id travels as 0, absent.
        {kodec::GET_CHAT_RECORD_REQ, "get_chat_record", bytesField(41, numberField(2, 200)),
         msgReport("GET_CHAT_RECORD_REQ", 400, {{QStringLiteral("begin_id"), 1}, {QStringLiteral("page_size"), 200}})},
        // Milliseconds on the wire, seconds in the record.
        {kodec::FORBID_CHAT_REQ, "forbid_chat",
         bytesField(11, numberField(1, 1) + textField(2, QStringLiteral("2001")) + textField(3, QStringLiteral("Chen Yu"))
                            + numberField(5, 300000)),
         msgReport("FORBID_CHAT_REQ", 100,
                   {{QStringLiteral("user_id"), QStringLiteral("2001")}, {QStringLiteral("nickname"), QStringLiteral("Chen Yu")},
                    {QStringLiteral("operation"), 1}, {QStringLiteral("timeout"), 300}})},
        // Zeros are absent.
        {kodec::FORBID_CHAT_REQ, "forbid_chat",
         bytesField(11, textField(2, QStringLiteral("2002")) + textField(3, QStringLiteral("Wang Fang"))),
         msgReport("FORBID_CHAT_REQ", 100,
                   {{QStringLiteral("user_id"), QStringLiteral("2002")}, {QStringLiteral("nickname"), QStringLiteral("Wang Fang")},
                    {QStringLiteral("operation"), 0}, {QStringLiteral("timeout"), 0}})},
        // 5000000 s do not fit 32 bits of milliseconds: the longest time-out goes out, not a wrapped one.
        {kodec::FORBID_CHAT_REQ, "forbid_chat",
         bytesField(11, numberField(1, 1) + textField(2, QStringLiteral("2003")) + textField(3, QStringLiteral("Li Hao"))
                            + numberField(5, 0xFFFFFFFFu)),
         msgReport("FORBID_CHAT_REQ", 100,
                   {{QStringLiteral("user_id"), QStringLiteral("2003")}, {QStringLiteral("nickname"), QStringLiteral("Li Hao")},
                    {QStringLiteral("operation"), 1}, {QStringLiteral("timeout"), 5000000}})},
        {kodec::CHAT_CONTROL_REQ, "chat_control", bytesField(13, numberField(1, 1)),
         msgReport("CHAT_CONTROL_REQ", 120, {{QStringLiteral("operation"), 1}})},
        // Unlocking: the member is there, its zero operation is not.
        {kodec::CHAT_CONTROL_REQ, "chat_control", bytesField(13, {}),
         msgReport("CHAT_CONTROL_REQ", 120, {{QStringLiteral("operation"), 0}})},
        {kodec::GET_USER_LIST_REQ, "get_user_list", bytesField(9, numberField(1, 2) + numberField(2, 3)),
         msgReport("GET_USER_LIST_REQ", 80, {{QStringLiteral("page"), 2}, {QStringLiteral("page_size"), 3}})},
        {kodec::GET_FORBID_LIST_WITH_INFO_REQ, "get_forbid_list_with_info", bytesField(47, {}),
         msgReport("GET_FORBID_LIST_WITH_INFO_REQ", 460)},
        {kodec::GET_PRIVILEGE_USER_REQ, "get_privilege_user", bytesField(42, numberField(1, 1)),
         msgReport("GET_PRIVILEGE_USER_REQ", 410)},
        // The operation as the caller gave it.
        {kodec::FORBID_CHAT_NO_FEEL_REQ, "forbid_chat_no_feel",
         bytesField(93, textField(1, QStringLiteral("2001")) + numberField(2, 5)),
         msgReport("FORBID_CHAT_NO_FEEL_REQ", 930,
                   {{QStringLiteral("user_id"), QStringLiteral("2001")}, {QStringLiteral("operation"), 5}})},
        {kodec::GET_FORBID_CHAT_NO_FEEL_USER_LIST_REQ, "get_forbid_chat_no_feel_user_list", bytesField(94, {}),
         msgReport("GET_FORBID_CHAT_NO_FEEL_USER_LIST_REQ", 940)},
        {kodec::GET_FORBID_CHAT_TIME_REQ, "get_forbid_chat_time", bytesField(95, {}),
         msgReport("GET_FORBID_CHAT_TIME_REQ", 950)},
        // An empty link is an absent field; the record holds neither text.
        {kodec::NOTICE_PUBLISH_REQ, "notice_publish", bytesField(66, textField(1, QStringLiteral("Homework: page 12"))),
         msgReport("NOTICE_PUBLISH_REQ", 660)},
        // The token alone, although the schema has an empty member for it.
        {kodec::NOTICE_DELETE_REQ, "", {}, msgReport("NOTICE_DELETE_REQ", 670)},
        {kodec::NOTICE_QUERY_REQ, "notice_query", bytesField(68, {}), msgReport("NOTICE_QUERY_REQ", 680)},
        {kodec::GET_GROUP_COMPETITION_CONFIG_REQ, "get_group_competition_config_req", bytesField(172, {}),
         msgReport("GET_GROUP_COMPETITION_CONFIG_REQ", 1720)},
    };

    // One connection keeps its messages in order, so once the last request is there the earlier
    // ones are too, and no wait per row is needed. The assertion is fatal because a table compared
    // against a half-received burst would only produce misleading mismatches.
    ASSERT_EQ(waitRequests(kodec::GET_GROUP_COMPETITION_CONFIG_REQ, 1, since).size(), 1) << "the last request";
    // The service's cursor selects the requests and the log's mark selects the records, so both
    // halves of a row are compared over the same burst.
    expectRequests(cases, since, mark);
    // The log is read again for the chat messages, whose table rows name no record. Everything
    // logged under MSG since the mark is kept, so the search below also notices an envelope logged
    // twice.
    const QList<QJsonObject> logged = reportlog::since(mark, QStringLiteral("MSG"));

    // A chat message's only record is the envelope's, under the number it returned.
    EXPECT_TRUE(builderReports(logged, QStringLiteral("CHAT_REQ")).isEmpty());
    // The student type is checked by its own name, since both types leave through the same method
    // and a record might be added for one of them only.
    EXPECT_TRUE(builderReports(logged, QStringLiteral("STUDENT_CHAT_REQ")).isEmpty());
    // The requests are fetched by type, so each message can be matched with the number its own
    // call returned.
    const QJsonArray chats = requests(kodec::CHAT_REQ, since);
    const QJsonArray studentChats = requests(kodec::STUDENT_CHAT_REQ, since);
    // The sizes are asserted first because taking the first element of an empty array is not
    // allowed in Qt. They also prove that each message was sent once and not repeated.
    ASSERT_EQ(chats.size(), 1);
    ASSERT_EQ(studentChats.size(), 1);
    // The number the caller holds must be the one on the wire, or the caller could not match a
    // later answer to its message.
    EXPECT_EQ(text(chats.first().toObject(), "msg_no"), chatNumber);
    EXPECT_EQ(text(studentChats.first().toObject(), "msg_no"), studentChatNumber);
    // Entries are found by the message's number and not by type, so the count covers whatever was
    // logged for this message, under any name. A count of 0 means that the envelope was not
    // logged, and 2 that it was logged twice.
    int envelopes = 0;
    for (const QJsonObject &r : logged) {
        if (text(content(r), "msgID") == chatNumber) {
            ++envelopes;
            // 90 is the log's code for the request. Its answer and its broadcast are logged as 91
            // and 92, as the steps of the next test expect.
            EXPECT_EQ(content(r).value(QStringLiteral("msgType")).toInt(), 90);
        }
    }
    EXPECT_EQ(envelopes, 1);
}

// The room is seeded, joined and then driven through one list of steps. A step acts through the
// link, through another member or on the service itself, and names the message it expects, the
// record a processor must receive and the report the dispatch must log. The steps share one room,
// so what an early step changes is still there for the later ones.
TEST_F(ClientChat, TheServicesAnswersAndBroadcastsBecomeTheirRecords)
{
    // The history and two forbids the service holds before the class; the first entry's time
    // needs more than 32 bits.
    const QJsonObject seeded = service.call(
        QStringLiteral("set_room"),
        {{QStringLiteral("chat_history"),
          QJsonArray{QJsonObject{{QStringLiteral("id"), 1}, {QStringLiteral("time"), 4294967296.0 + 5},
                                 {QStringLiteral("content"), QStringLiteral("Is the class today?")},
                                 {QStringLiteral("nickname"), QStringLiteral("Zhou Jie")},
                                 {QStringLiteral("avatar_url"), kAvatar.arg(QStringLiteral("2004"))},
                                 {QStringLiteral("user_id"), QStringLiteral("2004")}, {QStringLiteral("chat_id"), 2}},
                     QJsonObject{{QStringLiteral("id"), 2}, {QStringLiteral("time"), 1765000000123.0},
                                 {QStringLiteral("content"), QStringLiteral("Yes, at nine.")},
                                 {QStringLiteral("nickname"), QStringLiteral("Zhao Min")},
                                 {QStringLiteral("avatar_url"), kAvatar.arg(QStringLiteral("1002"))},
                                 {QStringLiteral("user_id"), QStringLiteral("1002")}, {QStringLiteral("chat_id"), 1}}}},
         {QStringLiteral("forbidden"),
          QJsonObject{{QStringLiteral("1001"),
                       QJsonObject{{QStringLiteral("nickname"), QStringLiteral("Lin Wei")},
                                   {QStringLiteral("avatar_url"), kAvatar.arg(QStringLiteral("1001"))},
                                   {QStringLiteral("operation"), 1}, {QStringLiteral("timeout"), 0},
                                   {QStringLiteral("expired"), double(kForbiddenUntil)}}},
                      {QStringLiteral("2004"),
                       QJsonObject{{QStringLiteral("nickname"), QStringLiteral("Zhou Jie")},
                                   {QStringLiteral("avatar_url"), kAvatar.arg(QStringLiteral("2004"))},
                                   {QStringLiteral("operation"), 1}, {QStringLiteral("timeout"), 600000},
                                   {QStringLiteral("expired"), double(kForbiddenUntil)}}}}}});
    // A refused seed must stop the test here, or later steps would fail for reasons hard to trace.
    // The seed's numbers return in the steps: time 4294967301 loses 4294967296 and reads as 5, and
    // 1765000000123 reads as 4063408763, which is above the signed 32-bit range and so would turn
    // negative in a signed field. User 1001's time-out of 0 is missing from the forbid list's
    // record, while user 2004's 600000 is there.
    ASSERT_TRUE(seeded.value(QStringLiteral("ok")).toBool()) << text(seeded, "error").toStdString();
    // The room is joined only after the seed, so history and forbids are already in place when the
    // class starts. The client joins as user 1001, whose seeded forbid is the one that the step
    // about its own forbidden time reads back. That forbid does not keep its chat messages from
    // being answered.
    joinRoom();

    // One list serves both the registration and the run. A type that a new step expects must be
    // added here, or no processor would receive its record. It also holds types whose answers must
    // not be delivered, such as SET_MEDIA_STATUS_RES: with a processor waiting for them, a missing
    // record means that the link withheld it and not that nobody was listening.
    const QVector<kodec::MsgType> types{
        kodec::USER_LIST_CHANGE_BROADCAST, kodec::GET_USER_LIST_RES, kodec::CHAT_RES, kodec::STUDENT_CHAT_RES,
        kodec::CHAT_BROADCAST, kodec::STUDENT_CHAT_BROADCAST, kodec::FORBID_CHAT_RES, kodec::FORBID_CHAT_BROADCAST,
        kodec::CHAT_CONTROL_RES, kodec::CHAT_CONTROL_BROADCAST, kodec::GET_CHAT_RECORD_RES, kodec::GET_PRIVILEGE_USER_RES,
        kodec::GET_FORBID_LIST_WITH_INFO_RES, kodec::HANDS_UP_RES, kodec::HANDS_UP_BROADCAST,
        kodec::MEDIA_LOCATION_CHANGE_BROADCAST, kodec::SET_MEDIA_STATUS_RES, kodec::SET_MEDIA_STATUS_BROADCAST,
        kodec::NOTICE_PUBLISH_RES, kodec::NOTICE_PUBLISH_BROADCAST, kodec::NOTICE_DELETE_RES,
        kodec::NOTICE_DELETE_BROADCAST, kodec::NOTICE_QUERY_RES, kodec::FORBID_CHAT_NO_FEEL_RES,
        kodec::FORBID_CHAT_NO_FEEL_BROADCAST, kodec::FORBID_CHAT_NO_FEEL_NOTICE_BROADCAST,
        kodec::GET_FORBID_CHAT_NO_FEEL_USER_LIST_RES, kodec::GET_FORBID_CHAT_TIME_RES,
        kodec::GET_GROUP_COMPETITION_CONFIG_RES};
    // The processor is registered before any step acts, because the first step already triggers a
    // broadcast that has to find it.
    processor(QStringLiteral("P"), types);

    // Only the play time varies, so the two steps that use this differ in nothing else. 12.9 must
    // arrive as 12. -0.5 must become 0, where rounding down would give -1.
    const auto mediaStatus = [](double playTime) {
        return QJsonObject{{QStringLiteral("set_media_status"),
                            QJsonObject{{QStringLiteral("status"), 2}, {QStringLiteral("type"), 1},
                                        {QStringLiteral("src_url"), QStringLiteral("https://media.classroom.local/v-301/high.mp4")},
                                        {QStringLiteral("play_time"), playTime},
                                        {QStringLiteral("media_name"), QStringLiteral("Falling objects")},
                                        {QStringLiteral("media_id"), QStringLiteral("v-301")}}}};
    };
    // This is the expected record for the status above without its play time. It serves unchanged
    // for the step at -0.5, because a time of 0 is left out of the record, and gains play_time 12
    // for the step at 12.9.
    const QJsonObject playing{{QStringLiteral("record"), QStringLiteral("change_media_status")},
                              {QStringLiteral("status"), 2}, {QStringLiteral("type"), 1},
                              {QStringLiteral("src_url"), QStringLiteral("https://media.classroom.local/v-301/high.mp4")},
                              {QStringLiteral("media_name"), QStringLiteral("Falling objects")},
                              {QStringLiteral("media_id"), QStringLiteral("v-301")}};
    // The object is taken by value, so the insertion changes a copy and the constants shared
    // between steps stay as they are.
    const auto with = [](QJsonObject object, const char *key, const QJsonValue &value) {
        object.insert(QLatin1String(key), value);
        return object;
    };
    // The content is read as UTF-8 because one of the messages is Chinese. The chat id goes into
    // the request but is missing from the record the others expect: it returns only in the
    // sender's own answer.
    const auto chat = [](const char *content, int chatId) {
        return QJsonObject{{QStringLiteral("chat"), QJsonObject{{QStringLiteral("content"), QString::fromUtf8(content)},
                                                                {QStringLiteral("chat_id"), chatId}}}};
    };
    // The record name is left out here and added where the notice is used, so the constant holds
    // nothing but the notice's own fields.
    const QJsonObject firstNotice{{QStringLiteral("notice_content"), QStringLiteral("Homework: page 12")},
                                  {QStringLiteral("notice_link"), QStringLiteral("https://www.classroom.local/hw/12")}};
    // There is no link, and so no notice_link key in the record. The notice is expected twice,
    // first as the broadcast and then as the answer to the query.
    const QJsonObject secondNotice{{QStringLiteral("notice_content"), QStringLiteral("Break in five minutes")}};
    // The record's name is all that remains when a notice message carries no content. The answer
    // to the own publishing and the answers and broadcasts of a deletion all look like this, so
    // only the message type tells them apart.
    const QJsonObject emptyNotice{{QStringLiteral("record"), QStringLiteral("notification_struct")}};
    // The groups are passed in because they differ between members: staff are listed in group 1
    // alone, the student on the page in 1 and 101. The class and application ids are the same for
    // each entry. Ids and nicknames here are plain ASCII, so Latin-1 is enough for them.
    const auto user = [&](const char *id, const char *nickname, int userType, QJsonArray groups) {
        return QJsonObject{{QStringLiteral("user_id"), QString::fromLatin1(id)},
                           {QStringLiteral("nickname"), QString::fromLatin1(nickname)},
                           {QStringLiteral("avatar_url"), kAvatar.arg(QString::fromLatin1(id))},
                           {QStringLiteral("user_type"), userType},
                           {QStringLiteral("live_id"), QStringLiteral("live-20481")},
                           {QStringLiteral("app_id"), QStringLiteral("app-tavora")},
                           {QStringLiteral("groups"), groups}};
    };
    // One shape serves the staff's chat, the students' chat and the copy of a shielded student's
    // message, which shows that the three broadcasts are read into the same record. The user type
    // is the visible difference between an assistant, 2, and a student, 1.
    const auto speaker = [&](const char *id, const char *nickname, int userType, const char *content) {
        return QJsonObject{{QStringLiteral("record"), QStringLiteral("chatContext")},
                           {QStringLiteral("user_id"), QString::fromLatin1(id)},
                           {QStringLiteral("nickname"), QString::fromLatin1(nickname)},
                           {QStringLiteral("avatar_url"), kAvatar.arg(QString::fromLatin1(id))},
                           {QStringLiteral("user_type"), userType},
                           {QStringLiteral("content"), QString::fromUtf8(content)}};
    };

    // In order: each step does what its row names (or nothing, when the row before did it),
    // and its type's next delivery must be the record, its next dispatch report the report.
    const std::vector<Step> steps{
        {"a student enters", [&] { service.call(QStringLiteral("enter"), {{QStringLiteral("user_id"), QStringLiteral("2005")}, {QStringLiteral("nickname"), QStringLiteral("Sun Li")}}); },
         kodec::USER_LIST_CHANGE_BROADCAST,
         {{QStringLiteral("record"), QStringLiteral("userlist_change")}, {QStringLiteral("user_id"), QStringLiteral("2005")},
          {QStringLiteral("nickname"), QStringLiteral("Sun Li")}, {QStringLiteral("avatar_url"), kAvatar.arg(QStringLiteral("2005"))},
          {QStringLiteral("user_type"), 1}},
         msgReport("USER_LIST_CHANGE_BROADCAST", 12)},
        {"a student leaves", [&] { service.call(QStringLiteral("leave"), {{QStringLiteral("user_id"), QStringLiteral("2001")}}); },
         kodec::USER_LIST_CHANGE_BROADCAST,
         {{QStringLiteral("record"), QStringLiteral("userlist_change")}, {QStringLiteral("user_id"), QStringLiteral("2001")},
          {QStringLiteral("nickname"), QStringLiteral("Chen Yu")}, {QStringLiteral("avatar_url"), kAvatar.arg(QStringLiteral("2001"))},
          {QStringLiteral("user_type"), 1}, {QStringLiteral("change_type"), 1}},
         msgReport("USER_LIST_CHANGE_BROADCAST", 12)},
        // In the room: the teacher, the assistant, students 2 to 5; the first page of three.
        {"the user list's first page", [&] { link->refreshUserList(1, 3); }, kodec::GET_USER_LIST_RES,
         {{QStringLiteral("record"), QStringLiteral("user_list")}, {QStringLiteral("total_num"), 6},
          {QStringLiteral("total_page"), 2}, {QStringLiteral("current_page"), 1},
          {QStringLiteral("users"), QJsonArray{user("1001", "Lin Wei", 3, {1}), user("1002", "Zhao Min", 2, {1}),
                                               user("2002", "Wang Fang", 1, {1, 101})}}},
         msgReport("GET_USER_LIST_RES", 81, {{QStringLiteral("list_size"), 3}})},
        {"the own chat message", [&] { link->broadMessage(QStringLiteral("Good morning"), 7, kodec::CHAT_REQ); },
         kodec::CHAT_RES, {{QStringLiteral("record"), QStringLiteral("chatContext")}, {QStringLiteral("chat_id"), 7}},
         msgReport("STUDENT_CHAT_RES or CHAT_RES", 91)},
        {"the own message as a student's", [&] { link->broadMessage(QStringLiteral("Hello"), 8, kodec::STUDENT_CHAT_REQ); },
         kodec::STUDENT_CHAT_RES, {{QStringLiteral("record"), QStringLiteral("chatContext")}, {QStringLiteral("chat_id"), 8}},
         msgReport("STUDENT_CHAT_RES or CHAT_RES", 391)},
        {"the assistant chats", [&] { play(QStringLiteral("1002"), kodec::CHAT_REQ, chat("Page 12, please", 3)); },
         kodec::CHAT_BROADCAST, speaker("1002", "Zhao Min", 2, "Page 12, please"),
         msgReport("STUDENT_CHAT_BROADCAST or CHAT_BROADCAST", 92)},
        {"a student chats", [&] { play(QStringLiteral("2002"), kodec::STUDENT_CHAT_REQ, chat("我有一个问题", 4)); },
         kodec::STUDENT_CHAT_BROADCAST, speaker("2002", "Wang Fang", 1, "我有一个问题"),
         msgReport("STUDENT_CHAT_BROADCAST or CHAT_BROADCAST", 392)},
        // Before the teacher forbids anyone: the forbids the service held, in its order.
        {"the forbid list", [&] { link->refreshForbidList(); }, kodec::GET_FORBID_LIST_WITH_INFO_RES,
         {{QStringLiteral("record"), QStringLiteral("forbidList")},
          {QStringLiteral("items"),
           QJsonArray{QJsonObject{{QStringLiteral("user_id"), QStringLiteral("1001")}, {QStringLiteral("nickname"), QStringLiteral("Lin Wei")},
                                  {QStringLiteral("avatar_url"), kAvatar.arg(QStringLiteral("1001"))},
                                  {QStringLiteral("operation"), 1}, {QStringLiteral("expired"), kForbiddenUntil}},
                      QJsonObject{{QStringLiteral("user_id"), QStringLiteral("2004")}, {QStringLiteral("nickname"), QStringLiteral("Zhou Jie")},
                                  {QStringLiteral("avatar_url"), kAvatar.arg(QStringLiteral("2004"))},
                                  {QStringLiteral("operation"), 1}, {QStringLiteral("timeout"), 600000},
                                  {QStringLiteral("expired"), kForbiddenUntil}}}}},
         msgReport("GET_FORBID_LIST_WITH_INFO_RES", 461)},
        {"the own forbidden time", [&] { link->GetStudentForbidedTime(); }, kodec::GET_FORBID_CHAT_TIME_RES,
         {{QStringLiteral("record"), QStringLiteral("getforbiddedtime")}, {QStringLiteral("duration"), kForbiddenUntil}},
         msgReport("GET_FORBID_CHAT_TIME_RES", 951, {{QStringLiteral("duration"), kForbiddenUntil}})},
        // The answer names the user only; the broadcast carries the operation and the milliseconds.
        {"forbidding a student", [&] { link->broadForbidChat(QStringLiteral("2003"), QStringLiteral("Li Hao"), 1, 300); },
         kodec::FORBID_CHAT_RES,
         {{QStringLiteral("record"), QStringLiteral("forbidChat")}, {QStringLiteral("user_id"), QStringLiteral("2003")},
          {QStringLiteral("nickname"), QStringLiteral("Li Hao")}},
         msgReport("FORBID_CHAT_RES", 101, {{QStringLiteral("id"), QStringLiteral("2003")}, {QStringLiteral("name"), QStringLiteral("Li Hao")}})},
        {"", nullptr, kodec::FORBID_CHAT_BROADCAST,
         {{QStringLiteral("record"), QStringLiteral("forbidChat")}, {QStringLiteral("operation"), 1}, {QStringLiteral("timeout"), 300000},
          {QStringLiteral("user_id"), QStringLiteral("2003")}, {QStringLiteral("nickname"), QStringLiteral("Li Hao")}},
         msgReport("FORBID_CHAT_BROADCAST", 102,
                   {{QStringLiteral("operation"), 1}, {QStringLiteral("id"), QStringLiteral("2003")},
                    {QStringLiteral("name"), QStringLiteral("Li Hao")}, {QStringLiteral("time"), 300000}})},
        // The lock's answer leaves the flag to its processor; the broadcast's flag says open.
        {"locking the chat", [&] { link->broadChatControl(true); }, kodec::CHAT_CONTROL_RES,
         {{QStringLiteral("record"), QStringLiteral("room_forbid")}}, msgReport("CHAT_CONTROL_RES", 121)},
        {"", nullptr, kodec::CHAT_CONTROL_BROADCAST, {{QStringLiteral("record"), QStringLiteral("room_forbid")}},
         msgReport("CHAT_CONTROL_BROADCAST", 122)},
        {"unlocking it", [&] { link->broadChatControl(false); }, kodec::CHAT_CONTROL_RES,
         {{QStringLiteral("record"), QStringLiteral("room_forbid")}}, msgReport("CHAT_CONTROL_RES", 121)},
        {"", nullptr, kodec::CHAT_CONTROL_BROADCAST,
         {{QStringLiteral("record"), QStringLiteral("room_forbid")}, {QStringLiteral("flag"), true}},
         msgReport("CHAT_CONTROL_BROADCAST", 122)},
        // The first page whatever the begin id: the two entries held before the class, their
        // times cut to the low 32 bits; the four messages above count in the total.
        {"the history", [&] { link->broadGetChatRecord(3, 2); }, kodec::GET_CHAT_RECORD_RES,
         {{QStringLiteral("record"), QStringLiteral("chatRecord")}, {QStringLiteral("total_num"), 6},
          {QStringLiteral("records"),
           QJsonArray{QJsonObject{{QStringLiteral("time"), 5}, {QStringLiteral("content"), QStringLiteral("Is the class today?")},
                                  {QStringLiteral("nickname"), QStringLiteral("Zhou Jie")},
                                  {QStringLiteral("avatar_url"), kAvatar.arg(QStringLiteral("2004"))},
                                  {QStringLiteral("user_id"), QStringLiteral("2004")}},
                      QJsonObject{{QStringLiteral("time"), qint64(quint32(Q_UINT64_C(1765000000123)))},
                                  {QStringLiteral("content"), QStringLiteral("Yes, at nine.")},
                                  {QStringLiteral("nickname"), QStringLiteral("Zhao Min")},
                                  {QStringLiteral("avatar_url"), kAvatar.arg(QStringLiteral("1002"))},
                                  {QStringLiteral("user_id"), QStringLiteral("1002")}}}}},
         msgReport("GET_CHAT_RECORD_RES", 401)},
        {"the privileged users",
         [&] {
             // Only the id, the type and the flag are given. The nickname and avatar in the
             // expected record therefore come from the service's answer and not from what was
             // passed in here.
             grant_user_info granted;
             granted.user_id = QStringLiteral("2002");
             granted.type = 1;
             granted.granted = true;
             link->setStudentGrant(granted);
             // The query must follow the grant, as the answer lists who holds the privilege at
             // that moment. One user is granted, and the record holds that user's fields directly
             // and not inside an array.
             link->refreshGrantList();
         },
         kodec::GET_PRIVILEGE_USER_RES,
         {{QStringLiteral("record"), QStringLiteral("grant_user_info")}, {QStringLiteral("type"), 1},
          {QStringLiteral("user_id"), QStringLiteral("2002")}, {QStringLiteral("nickname"), QStringLiteral("Wang Fang")},
          {QStringLiteral("avatar_url"), kAvatar.arg(QStringLiteral("2002"))}, {QStringLiteral("granted"), true}},
         msgReport("GET_PRIVILEGE_USER_RES", 411)},
        {"the own hand up",
         [&] {
             // The request is built through the test's access to the link, with the body filled in
             // by the callback. The expected record has no window id, unlike those of the student
             // on the stage in the following steps.
             WireLinkTestAccess::request(link, kodec::HANDS_UP_REQ, [](kodec::RequestMessage &body) {
                 body.mutable_hands_up()->set_operation(kodec::HANDS_UP);
             });
         },
         kodec::HANDS_UP_RES, {{QStringLiteral("record"), QStringLiteral("hands_up_op")}, {QStringLiteral("operation"), 1}},
         msgReport("HANDS_UP_RES", 521, {{QStringLiteral("operation"), 1}})},
        // The student sits in window w2 of the stage.
        {"a student on the stage raises a hand",
         [&] {
             // Taken before the call, so the wait counts only the request that this step sends.
             const int stageSince = service.nextSeq();
             // The window given here must come back in both hand broadcasts that follow. The
             // student stays on the stage after this step, which is why the lowering needs no
             // set-up of its own.
             link->sendStageUpDownP2P(true, QStringLiteral("w2"), QStringLiteral("2002"), QPoint(5, 6), Mirrow::ClientStudent);
             // The stage request travels over the link while the raised hand is played by another
             // member, so nothing else orders the two. Without the wait the hand could reach the
             // service first, and its broadcast would not name w2. A failed assertion leaves only
             // this lambda, not the test.
             ASSERT_EQ(waitRequests(kodec::STAGE_UP_REQ, 1, stageSince).size(), 1);
             // Raising sends operation 1. Lowering sends an empty member, whose missing operation
             // reads as 0: the record then has no operation, but the report still shows the 0.
             play(QStringLiteral("2002"), kodec::HANDS_UP_REQ,
                  {{QStringLiteral("hands_up"), QJsonObject{{QStringLiteral("operation"), 1}}}});
         },
         kodec::HANDS_UP_BROADCAST,
         {{QStringLiteral("record"), QStringLiteral("hands_up_op")}, {QStringLiteral("window_id"), QStringLiteral("w2")},
          {QStringLiteral("operation"), 1}},
         msgReport("HANDS_UP_BROADCAST", 522, {{QStringLiteral("windowID"), QStringLiteral("w2")}, {QStringLiteral("operation"), 1}})},
        {"and lowers it", [&] { play(QStringLiteral("2002"), kodec::HANDS_UP_REQ, {{QStringLiteral("hands_up"), QJsonObject{}}}); },
         kodec::HANDS_UP_BROADCAST,
         {{QStringLiteral("record"), QStringLiteral("hands_up_op")}, {QStringLiteral("window_id"), QStringLiteral("w2")}},
         msgReport("HANDS_UP_BROADCAST", 522, {{QStringLiteral("windowID"), QStringLiteral("w2")}, {QStringLiteral("operation"), 0}})},
        {"the assistant moves the player",
         [&] {
             // The point carries a width of 1.5 and a time of 9 that the record must not contain,
             // as only x and y are copied from it. The player's own width is 640, so taking the
             // width from the wrong level would be noticed.
             play(QStringLiteral("1002"), kodec::MEDIA_LOCATION_CHANGE_REQ,
                  {{QStringLiteral("media_location_change"),
                    QJsonObject{{QStringLiteral("location_type"), 1},
                                {QStringLiteral("point"), QJsonObject{{QStringLiteral("x"), 120}, {QStringLiteral("y"), 80},
                                                                      {QStringLiteral("width"), 1.5}, {QStringLiteral("time"), 9}}},
                                {QStringLiteral("width"), 640}, {QStringLiteral("height"), 360},
                                {QStringLiteral("media_type"), 1}, {QStringLiteral("media_id"), QStringLiteral("v-301")}}}});
         },
         kodec::MEDIA_LOCATION_CHANGE_BROADCAST,
         {{QStringLiteral("record"), QStringLiteral("change_media_location")}, {QStringLiteral("location_type"), 1},
          {QStringLiteral("media_type"), 1}, {QStringLiteral("point"), QJsonObject{{QStringLiteral("x"), 120}, {QStringLiteral("y"), 80}}},
          {QStringLiteral("media_id"), QStringLiteral("v-301")}, {QStringLiteral("width"), 640}, {QStringLiteral("height"), 360}},
         msgReport("MEDIA_LOCATION_CHANGE_BROADCAST", 622)},
        // The answer to the own status is known and left alone: no record, no report.
        {"the own player status",
         [&] {
             // The cursor precedes the call, so an answer sent earlier could not satisfy the wait.
             const int statusSince = service.nextSeq();
             // The status is 1 here and 2 in the assistant's messages. If the own status came back
             // as a broadcast, it would be the next delivery of that type and the following step
             // would fail on it.
             link->broadChangeMediaStatus(1, 1, QStringLiteral("https://media.classroom.local/v-301/high.mp4"), 0,
                                          QStringLiteral("v-301"), QStringLiteral("Falling objects"));
             // This step expects neither a record nor a report, so the client shows nothing to
             // wait for. The service's note that it sent the answer takes that place and proves
             // that the answer existed. Otherwise the step would also pass if the service had
             // never replied.
             ASSERT_EQ(service.waitEvents({{QStringLiteral("event"), QStringLiteral("sent")},
                                           {QStringLiteral("msg_type"), int(kodec::SET_MEDIA_STATUS_RES)}},
                                          1, statusSince)
                           .size(),
                       1);
         },
         kodec::SET_MEDIA_STATUS_RES, {}, {}},
        // Play times are whole seconds, toward zero.
        {"the assistant pauses the player", [&] { play(QStringLiteral("1002"), kodec::SET_MEDIA_STATUS_REQ, mediaStatus(12.9)); },
         kodec::SET_MEDIA_STATUS_BROADCAST, with(playing, "play_time", 12), msgReport("SET_MEDIA_STATUS_BROADCAST", 652)},
        {"at a time just before the start", [&] { play(QStringLiteral("1002"), kodec::SET_MEDIA_STATUS_REQ, mediaStatus(-0.5)); },
         kodec::SET_MEDIA_STATUS_BROADCAST, playing, msgReport("SET_MEDIA_STATUS_BROADCAST", 652)},
        // The own notice: an empty answer with the base's number set, and the room's broadcast.
        {"the own notice",
         [&] {
             // One call produces two messages: the answer, which repeats nothing of the notice,
             // and the broadcast with text and link, which the next row expects without acting
             // again.
             link->publishNotification(QStringLiteral("Homework: page 12"), QStringLiteral("https://www.classroom.local/hw/12"));
         },
         kodec::NOTICE_PUBLISH_RES, emptyNotice, msgReport("NOTICE_PUBLISH_RES", 661)},
        {"", nullptr, kodec::NOTICE_PUBLISH_BROADCAST, with(firstNotice, "record", QStringLiteral("notification_struct")),
         msgReport("NOTICE_PUBLISH_BROADCAST", 662)},
        {"the assistant's notice",
         [&] {
             // This notice has no link although the one before it had. The query that follows must
             // return it without one, so the new notice has to replace the old one as a whole and
             // not be merged into it.
             play(QStringLiteral("1002"), kodec::NOTICE_PUBLISH_REQ,
                  {{QStringLiteral("notice_publish"), QJsonObject{{QStringLiteral("notice_content"), QStringLiteral("Break in five minutes")}}}});
         },
         kodec::NOTICE_PUBLISH_BROADCAST, with(secondNotice, "record", QStringLiteral("notification_struct")),
         msgReport("NOTICE_PUBLISH_BROADCAST", 662)},
        {"the notice now",
         [&] { link->requireNotification(); },
         kodec::NOTICE_QUERY_RES, with(secondNotice, "record", QStringLiteral("notification_struct")),
         msgReport("NOTICE_QUERY_RES", 681)},
        {"the assistant deletes it", [&] { play(QStringLiteral("1002"), kodec::NOTICE_DELETE_REQ, {{QStringLiteral("notice_delete"), QJsonObject{}}}); },
         kodec::NOTICE_DELETE_BROADCAST, emptyNotice, msgReport("NOTICE_DELETE_BROADCAST", 672)},
        {"the own deletion",
         [&] { link->deleteNotification(); },
         kodec::NOTICE_DELETE_RES, emptyNotice, msgReport("NOTICE_DELETE_RES", 671)},
        {"", nullptr, kodec::NOTICE_DELETE_BROADCAST, emptyNotice, msgReport("NOTICE_DELETE_BROADCAST", 672)},
        // Shielding is answered for the report only; the staff's notice says who.
        {"shielding a student", [&] { link->shieldToSpeakInChat(QStringLiteral("2005"), 1); },
         kodec::FORBID_CHAT_NO_FEEL_RES, {}, msgReport("FORBID_CHAT_NO_FEEL_RES", 931)},
        {"", nullptr, kodec::FORBID_CHAT_NO_FEEL_NOTICE_BROADCAST,
         {{QStringLiteral("record"), QStringLiteral("shieldNoticeBoardcast")}, {QStringLiteral("user_id"), QStringLiteral("2005")},
          {QStringLiteral("operate"), 1}, {QStringLiteral("room_index"), 1}},
         msgReport("FORBID_CHAT_NO_FEEL_NOTICE_BROADCAST", 934,
                   {{QStringLiteral("userID"), QStringLiteral("2005")}, {QStringLiteral("operation"), 1}, {QStringLiteral("roomindex"), 1}})},
        // Only the staff see it, as the shield's broadcast.
        {"the shielded student chats", [&] { play(QStringLiteral("2005"), kodec::STUDENT_CHAT_REQ, chat("Can anyone hear me?", 9)); },
         kodec::FORBID_CHAT_NO_FEEL_BROADCAST, speaker("2005", "Sun Li", 1, "Can anyone hear me?"),
         msgReport("FORBID_CHAT_NO_FEEL_BROADCAST", 933)},
        {"the shield list", [&] { link->refreshShieldSpeakList(); }, kodec::GET_FORBID_CHAT_NO_FEEL_USER_LIST_RES,
         {{QStringLiteral("record"), QStringLiteral("shieldspeakList")}, {QStringLiteral("user_list"), QJsonArray{QStringLiteral("2005")}}},
         msgReport("GET_FORBID_CHAT_NO_FEEL_USER_LIST_RES", 941, {{QStringLiteral("size"), 1}})},
        // One couple of groups; its contents are not copied.
        {"the group competition", [&] { link->getGroupCompetitionConfigReq(); }, kodec::GET_GROUP_COMPETITION_CONFIG_RES,
         {{QStringLiteral("record"), QStringLiteral("GroupCompetitionConfigInfo")}, {QStringLiteral("config"), QJsonArray{QJsonObject{}}}},
         msgReport("GET_GROUP_COMPETITION_CONFIG_RES", 1721)},
        // An error answer passes the dispatch and reads as a configuration without couples.
        {"the group competition refused",
         [&] {
             // The refusal is set on the service and remains in force, so this step stands last.
             // The same request was answered with one couple just before, which shows that the
             // missing config key comes from the error and not from the request.
             service.call(QStringLiteral("set_room"),
                          {{QStringLiteral("group_competition_error"),
                            QJsonObject{{QStringLiteral("code"), 7}, {QStringLiteral("msg"), QStringLiteral("no competition in this class")}}}});
             // The expected record is the earlier one without its config. Neither the record nor
             // the report carries code 7 or the message, so a processor sees only that there are
             // no couples.
             link->getGroupCompetitionConfigReq();
         },
         kodec::GET_GROUP_COMPETITION_CONFIG_RES, {{QStringLiteral("record"), QStringLiteral("GroupCompetitionConfigInfo")}},
         msgReport("GET_GROUP_COMPETITION_CONFIG_RES", 1721)},
    };

    // The steps depend on their order. The user list counts 6 because one student entered and one
    // left before it, and 6 users at 3 a page make 2 pages. The history counts 6 from 2 seeded
    // entries and 4 chat messages, so another chat step placed before it would raise that total.
    // The same goes for the deliveries: an additional message of a type is taken by the next row
    // that expects that type.
    runSteps(steps, types);
}

// The shield is seen here from the student's side: the message is answered as usual and comes back
// to its sender, while the service sends no ordinary broadcast of it. The staff's side of the same
// shield is covered by the steps of the test above.
TEST_F(ClientChat, AShieldedStudentsMessagesComeBackToThemOnly)
{
    // The callback changes the join data before it is used, turning the client into a student. All
    // four identity fields are set because the returned message repeats each of them.
    joinRoom([](JoinRoomInfo *room) {
        room->user_id = QStringLiteral("2001");
        room->nickname = QStringLiteral("Chen Yu");
        room->avatar_url = kAvatar.arg(QStringLiteral("2001"));
        room->user_type = 1;
    });
    // Types that must not arrive are registered as well. Without a processor for them, the empty
    // lists checked at the end would prove nothing.
    processor(QStringLiteral("P"), {kodec::STUDENT_CHAT_RES, kodec::STUDENT_CHAT_BROADCAST, kodec::FORBID_CHAT_NO_FEEL_P2P,
                                    kodec::FORBID_CHAT_NO_FEEL_BROADCAST, kodec::FORBID_CHAT_NO_FEEL_NOTICE_BROADCAST});
    // The assistant shields the student before the message is written. In the other order the
    // message would go out as an ordinary student chat and be broadcast to the room.
    play(QStringLiteral("1002"), kodec::FORBID_CHAT_NO_FEEL_REQ,
         {{QStringLiteral("forbid_chat_no_feel"), QJsonObject{{QStringLiteral("user_id"), QStringLiteral("2001")},
                                                              {QStringLiteral("operate"), 1}}}});
    // Taken after the shielding and before the message, so the search for a broadcast at the end
    // covers this message and nothing earlier.
    const int since = service.nextSeq();
    const QString number = link->broadMessage(QStringLiteral("Is anyone there?"), 1, kodec::STUDENT_CHAT_REQ);
    // Both messages are waited for before anything is checked: the lists read below need at least
    // one element, and the checks for absence say something only once the service has dealt with
    // the message.
    ASSERT_TRUE(waitForDeliveries(kodec::FORBID_CHAT_NO_FEEL_P2P));
    ASSERT_TRUE(waitForDeliveries(kodec::STUDENT_CHAT_RES));
    // The shield changes nothing on the sending side: the request keeps the student type and the
    // number the call returned.
    EXPECT_EQ(text(waitRequests(kodec::STUDENT_CHAT_REQ, 1, since).first().toObject(), "msg_no"), number);

    // The answer is the same as for a student who is not shielded, the chat id alone, so it gives
    // the sender no hint of the shield.
    EXPECT_EQ(deliveriesOf(kodec::STUDENT_CHAT_RES).first().fields,
              (QJsonObject{{QStringLiteral("record"), QStringLiteral("chatContext")}, {QStringLiteral("chat_id"), 1}}));
    // The message returns as a chat record with the sender's own identity and without the chat id.
    // The outer parentheses keep the commas inside the braces from being read as further arguments
    // of the macro.
    EXPECT_EQ(deliveriesOf(kodec::FORBID_CHAT_NO_FEEL_P2P).first().fields,
              (QJsonObject{{QStringLiteral("record"), QStringLiteral("chatContext")},
                           {QStringLiteral("user_id"), QStringLiteral("2001")},
                           {QStringLiteral("nickname"), QStringLiteral("Chen Yu")},
                           {QStringLiteral("avatar_url"), kAvatar.arg(QStringLiteral("2001"))},
                           {QStringLiteral("user_type"), 1},
                           {QStringLiteral("content"), QStringLiteral("Is anyone there?")}}));
    // The report has its own code, 932, next to 931 for the shielding's answer and 933 and 934 for
    // what the staff receive, so the log tells the sender's copy from theirs.
    EXPECT_EQ(content(dispatchReports(kodec::FORBID_CHAT_NO_FEEL_P2P).first()),
              msgReport("FORBID_CHAT_NO_FEEL_P2P", 932));
    // The student hears neither the staff's notice nor the staff's copy of the message, and
    // the message went to nobody else.
    EXPECT_TRUE(deliveriesOf(kodec::FORBID_CHAT_NO_FEEL_NOTICE_BROADCAST).isEmpty());
    // This is the copy that a teacher receives in the test above. Here the client is the shielded
    // student, so its arrival would reveal the shield.
    EXPECT_TRUE(deliveriesOf(kodec::FORBID_CHAT_NO_FEEL_BROADCAST).isEmpty());
    // The client can only tell what it received itself. Whether others got the message is visible
    // at the service alone, so its list of sent messages is searched for a student broadcast to
    // anyone.
    EXPECT_TRUE(service.events({{QStringLiteral("event"), QStringLiteral("sent")},
                                {QStringLiteral("msg_type"), int(kodec::STUDENT_CHAT_BROADCAST)}},
                               since)
                    .isEmpty());
}
