// The chat family's answers from bytes: report names, result checks, report-only and ignored types, edge values, foreign members.
#include "answerbytes.h"
#include "recordfields.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

using namespace answerbytes;

namespace {

// Reads through the record pointer, so the tests below assert that a record was built before they
// compare its fields.
QJsonObject fields(const Answer &a)
{
    return recordFields(a.record.get());
}

// Sets the chat id and nothing else, so the expected chatContext holds just that one key. Both
// CHAT_RES and STUDENT_CHAT_RES are tried with it, which shows that the two types give the same
// record.
kodec::ResponseMessage chatRes(quint32 chatId)
{
    kodec::ResponseMessage body;
    body.mutable_chat_res()->set_chat_id(chatId);
    return body;
}

kodec::ResponseMessage chatBroadcast()
{
    kodec::ResponseMessage body;
    kodec::Chat *chat = body.mutable_chat_broadcast();
    // The id is set but missing from kSpoken: a broadcast's record is expected to leave chat_id at
    // its initial value, whereas the answer built from chatRes() carries it.
    chat->set_chat_id(12);
    chat->set_content("Hello");
    chat->set_user_id("student-2");
    chat->set_nickname("Wang Fang");
    chat->set_avatar_url("https://a/2.png");
    chat->set_user_type(1);
    chat->set_device_type(3);
    // Not read:
    chat->set_to(4);
    // These members get values other than zero or empty on purpose. recordFields lists whatever
    // differs from its initial value, so a handler that began to store one of them in the record
    // would add a key and fail the exact comparison with kSpoken.
    chat->set_ip(0x7F000001);
    chat->set_adornment_url("https://a/frame.png");
    chat->set_is_mvp(true);
    chat->set_continue_right_num(6);
    return body;
}

// Shared by the three cases whose body is a copy of chatBroadcast(): the plain broadcast, the
// shielded message to its sender and the one to the staff. A change to a value in that function
// has to be made here too.
const QJsonObject kSpoken = expectedRecord("chatContext", {{QStringLiteral("content"), QStringLiteral("Hello")},
                                                   {QStringLiteral("user_id"), QStringLiteral("student-2")},
                                                   {QStringLiteral("nickname"), QStringLiteral("Wang Fang")},
                                                   {QStringLiteral("avatar_url"), QStringLiteral("https://a/2.png")},
                                                   {QStringLiteral("user_type"), 1},
                                                   {QStringLiteral("device_type"), 3}});

// The play time is a float in the message and a whole number in the record. The table tries both
// signs and the limits: 12.9 gives 12, -7.99 gives -7, and -0.5 gives 0, which recordFields leaves
// out. 1e20 gives 2147483647 and a NaN gives 0. The last two need their own handling, since C++
// leaves a cast from a float outside the integer's range undefined.
kodec::ResponseMessage mediaStatusMessage(float playTime)
{
    kodec::ResponseMessage body;
    kodec::MediaStatus *status = body.mutable_set_media_status_broadcast();
    status->set_status(kodec::MediaStatusType(4));
    status->set_play_time(playTime);
    status->set_created_time(1765000000123); // not read
    return body;
}

} // namespace

// Which types the handler builds for, what it logs, and which it leaves alone.
TEST(ChatAnswers, ReportNamesResultChecksAndTypesWithoutRecords)
{
    // Each row gives a type and a result code, then whether a record is expected and what the
    // report should hold. Types that check the result appear with code 5 and, for three of them,
    // again with code 0, so that the code alone makes the difference: CHAT_CONTROL_RES with 0
    // builds a record, with 5 it does not, and both are logged as 121.
    const struct
    {
        kodec::MsgType type;
        quint32 code;
        bool built;
        // The report name followed by the type's number. An empty list means that the handler
        // logged nothing, which separates an ignored type from one that is logged without a
        // record.
        QList<QVariant> logged;
    } cases[] = {
        // One name for the two types of a case.
        {kodec::CHAT_RES, 0, true, values(QStringLiteral("STUDENT_CHAT_RES or CHAT_RES"), 91)},
        {kodec::STUDENT_CHAT_RES, 0, true, values(QStringLiteral("STUDENT_CHAT_RES or CHAT_RES"), 391)},
        {kodec::CHAT_BROADCAST, 0, true, values(QStringLiteral("STUDENT_CHAT_BROADCAST or CHAT_BROADCAST"), 92)},
        {kodec::STUDENT_CHAT_BROADCAST, 0, true, values(QStringLiteral("STUDENT_CHAT_BROADCAST or CHAT_BROADCAST"), 392)},
        // Logged only.
        {kodec::FORBID_CHAT_NO_FEEL_RES, 0, false, values(QStringLiteral("FORBID_CHAT_NO_FEEL_RES"), 931)},
        // Known and ignored: not even logged.
        {kodec::SET_MEDIA_STATUS_RES, 0, false, {}},
        // The result checks: an error answer is logged and builds nothing.
        {kodec::FORBID_CHAT_RES, 5, false, values(QStringLiteral("FORBID_CHAT_RES"), 101)},
        {kodec::CHAT_CONTROL_RES, 5, false, values(QStringLiteral("CHAT_CONTROL_RES"), 121)},
        {kodec::NOTICE_PUBLISH_RES, 5, false, values(QStringLiteral("NOTICE_PUBLISH_RES"), 661)},
        {kodec::NOTICE_DELETE_RES, 5, false, values(QStringLiteral("NOTICE_DELETE_RES"), 671)},
        {kodec::CHAT_CONTROL_RES, 0, true, values(QStringLiteral("CHAT_CONTROL_RES"), 121)},
        {kodec::NOTICE_PUBLISH_RES, 0, true, values(QStringLiteral("NOTICE_PUBLISH_RES"), 661)},
        {kodec::NOTICE_DELETE_RES, 0, true, values(QStringLiteral("NOTICE_DELETE_RES"), 671)},
        // ...but the group competition looks at no code.
        {kodec::GET_GROUP_COMPETITION_CONFIG_RES, 5, true, values(QStringLiteral("GET_GROUP_COMPETITION_CONFIG_RES"), 1721)},
        // Other families' types are left untouched.
        {kodec::GET_LIVE_CONFIG_RES, 0, false, {}},
        {kodec::SET_MEDIA_STATUS_REQ, 0, false, {}},
        {kodec::MEDIA_LOCATION_CHANGE_RES, 0, false, {}},
        {kodec::HANDS_UP_REQ, 0, false, {}},
    };
    for (const auto &c : cases) {
        // The body is left empty, so type and code are all the handler has to decide on. The text
        // "refused" goes along only with a code other than 0.
        const Answer a = answer(answerchain::Chat, package(c.type, {}, c.code, c.code ? "refused" : ""));
        EXPECT_EQ(a.built, c.built) << int(c.type) << " code " << c.code;
        // The flag and the pointer are checked separately, since a handler that reports success
        // without a record, or leaves a record behind after a refusal, would pass one check and
        // fail the other.
        EXPECT_EQ(a.record != nullptr, c.built) << int(c.type);
        EXPECT_EQ(a.values, c.logged) << int(c.type) << " code " << c.code;
        // Two keys are expected even where the values list is empty, as for SET_MEDIA_STATUS_RES,
        // so keys and values need not have the same length. Rows that do build a record may add
        // keys of their own and are left to the next test.
        if (!c.built) {
            EXPECT_EQ(a.keys.size(), 2) << int(c.type) << ": no keys of its own";
        }
    }
}

// Edge values and what is not read, case by case.
TEST(ChatAnswers, RecordsFromTheirBytes)
{
    // The total is set to its default of 0, which still makes the member present. The record then
    // shows no field, while the report must still name the size of the list, 0.
    kodec::ResponseMessage noUsers;
    noUsers.mutable_get_user_list()->set_total_num(0);
    kodec::ResponseMessage users;
    {
        kodec::ResponseMessage_GetUserList *page = users.mutable_get_user_list();
        // The total differs from the number of users on the page on purpose: the record keeps 41,
        // while the reported list_size is 2, the entries actually sent.
        page->set_total_num(41);
        page->set_total_page(3);
        page->set_current_page(2);
        kodec::User *u = page->add_users();
        u->set_user_id("student-1");
        u->set_nickname("Chen Yu");
        u->set_avatar_url("https://a/1.png");
        u->set_user_type(1);
        u->set_live_id("live-1");
        u->set_app_id("app-1");
        u->set_device_type(2);
        // The group numbers are not in rising order, so the expected array 7, 101, 3 also shows
        // that the order of the message is kept and nothing is sorted.
        for (const quint32 g : {7u, 101u, 3u})
            u->add_groups(g);
        // Not read:
        u->set_token("secret");
        u->set_room_index(4);
        u->set_remark("note");
        // The second user has an id only. Its expected object holds that one key, so a value
        // carried over from the first user would show up.
        page->add_users()->set_user_id("student-2");
    }
    kodec::ResponseMessage history;
    {
        kodec::ResponseMessage_ChatRecord *page = history.mutable_get_chat_record_res();
        page->set_total_num(120);
        kodec::ResponseMessage_ChatRecord_Record *entry = page->add_records();
        // 4294967296 is 2 to the power of 32, so this time is just past what 32 bits hold. Cutting
        // off the high part leaves 5, the value the table expects.
        entry->set_time(Q_UINT64_C(4294967296) + 5);
        entry->set_content("first");
        entry->set_nickname("Lin Wei");
        entry->set_avatar_url("https://a/t.png");
        entry->set_user_id("teacher-1");
        entry->set_chat_id(99); // not read
        // The largest value 32 bits can hold. The table expects 4294967295, so the time is read as
        // unsigned; as a signed number it would come out as -1.
        page->add_records()->set_time(Q_UINT64_C(0xFFFFFFFF));
    }
    kodec::ResponseMessage forbidAnswer;
    {
        // One body serves two rows, the answer and the broadcast, so any difference comes from the
        // type alone. The answer yields user id and nickname; the broadcast adds operation 1 and
        // time-out 300000. The avatar and the expiry are set as well but are expected in neither
        // record.
        kodec::ForbidChat *forbid = forbidAnswer.mutable_forbid_chat();
        forbid->set_operation(1);
        forbid->set_user_id("student-3");
        forbid->set_nickname("Li Hao");
        forbid->set_avatar_url("https://a/3.png");
        forbid->set_timeout(300000);
        forbid->set_expired(1765000300123);
    }
    // Three bodies for the one flag of room_forbid, which is expected to be true for operation 0
    // and false for 1 and 2. The row with 2 shows that the test is for 0 and not for 1: a handler
    // that took everything but 1 as open would fail there.
    kodec::ResponseMessage lock0, lock1, lock2;
    lock1.mutable_chat_control_broadcast()->set_operation(1);
    lock2.mutable_chat_control_broadcast()->set_operation(2);
    // Makes the member present without setting an operation, so it reads as 0 and the chat counts
    // as open.
    lock0.mutable_chat_control_broadcast();
    kodec::ResponseMessage forbidList;
    {
        kodec::ForbidChat *item = forbidList.mutable_get_forbid_list_with_info_res()->add_forbid_list();
        item->set_user_id("student-3");
        item->set_operation(1);
        item->set_timeout(300000);
        // 2199023255551, which needs 41 bits. Unlike the times of the chat history, the expiry is
        // expected back whole, so a cut to 32 bits would fail here. The value is below 2 to the
        // power of 53, so a JSON number can hold it exactly.
        item->set_expired(Q_UINT64_C(0x1FFFFFFFFFF));
        // A second entry with nothing but an id, to show that operation, time-out and expiry of
        // the first one do not carry over.
        forbidList.mutable_get_forbid_list_with_info_res()->add_forbid_list()->set_user_id("student-4");
    }
    kodec::ResponseMessage location;
    {
        kodec::MediaLocation *l = location.mutable_media_location_change_broadcast();
        l->set_location_type(kodec::MediaLocationType(7));
        l->set_media_type(kodec::MediaType(2));
        // A negative coordinate, so that a conversion to an unsigned type on the way to the record
        // would be noticed.
        l->mutable_point()->set_x(-20);
        l->mutable_point()->set_y(35);
        l->mutable_point()->set_width(2.5f); // not read
        l->mutable_point()->set_time(77);    // not read
        l->set_width(320);
        l->set_height(180);
        l->set_media_id("a-118");
        l->set_created_time(5); // not read
    }
    kodec::ResponseMessage couples;
    // The couples get ids 101, 102 and 103 and an assistant, yet the table expects three empty
    // objects: the handler adds one element for each couple and copies nothing into it. The number
    // of elements is thus the only thing taken from this message.
    for (int i = 0; i < 3; ++i) {
        kodec::GroupCompetitionCouple *couple = couples.mutable_get_group_competition_config_res()->add_group_competition_config();
        couple->mutable_group_one()->set_group_id(101 + i);
        couple->mutable_group_two()->set_asistant_user_id("assistant-1");
    }
    couples.mutable_get_group_competition_config_res()->set_unfinished_group_competition_id("gc-7");
    kodec::ResponseMessage noShields;
    // The member is present but its list is empty. The record is still built and the report gives
    // size 0, so an empty list is an answer like any other.
    noShields.mutable_get_forbid_chat_no_feel_user_list_res();
    kodec::ResponseMessage shields;
    // Not in alphabetical order, so the expected array also checks that the handler keeps the
    // order of the message.
    for (const char *id : {"student-2", "student-1", "student-4"})
        shields.mutable_get_forbid_chat_no_feel_user_list_res()->add_user_list(id);
    kodec::ResponseMessage forbiddenTime;
    // Needs more than 32 bits, so it shows that the duration is not shortened as the history's
    // times are. It is checked in both the record and the report.
    forbiddenTime.mutable_get_forbid_chat_time_res()->set_forbid_chat_end_time(Q_UINT64_C(1765000300123));
    kodec::ResponseMessage change;
    {
        kodec::ResponseMessage_UserListChangeBroadcast *c = change.mutable_user_list_change();
        c->set_user_id("student-5");
        // Expected in the record as the plain number 1, since the handler's records are compared
        // as JSON numbers and not by enumerator name.
        c->set_change_type(kodec::ResponseMessage_UserListChangeBroadcast_ChangeType_LEAVE_ROOM);
        c->set_device_type(1);
        c->set_ip(0x0A000001); // not read
    }
    kodec::ResponseMessage handsAnswer, handsBroadcast;
    // The two hands-up members go through different rows. The answer sets the operation, expected
    // as 1. The broadcast sets only the window id, so its operation reads as 0: left out of the
    // record's expected fields, but still named in the report as 0u.
    handsAnswer.mutable_hands_up_res()->set_operation(kodec::HANDS_UP);
    handsBroadcast.mutable_hands_up_broadcast()->set_window_id("w3");
    kodec::ResponseMessage shieldNotice;
    {
        kodec::ResponseMessage_ForbidChatNoFeelNotice *n = shieldNotice.mutable_forbid_chat_no_feel_notice_broadcast();
        n->set_user_id("student-2");
        n->set_operate(kodec::ResponseMessage_ForbidChatNoFeelNotice_ForbidChatOperation_CHAT_DISABLE);
        n->set_room_index(3);
    }
    kodec::ResponseMessage privileged;
    // The expected record also has granted set to true, although nothing in this message is called
    // that. The handler has to supply it, and the row fails if it merely copies type and user id.
    privileged.mutable_get_privilege_user_res()->set_type(1);
    privileged.mutable_get_privilege_user_res()->set_user_id("student-2");
    kodec::ResponseMessage notice, deleted;
    notice.mutable_notice_query_res()->set_notice_content("Homework");
    // A deletion carries no text, so the record is expected with every field at its initial value.
    // It must still be built, because its arrival is the whole message.
    deleted.mutable_notice_delete_broadcast();
    kodec::ResponseMessage published;
    published.mutable_notice_publish_broadcast()->set_notice_link("https://n/1");
    // The shielded messages use the same Chat message as the broadcast, only under another member
    // of the body, so the ready-made one is assigned whole. All three rows can then be compared
    // with kSpoken.
    kodec::ResponseMessage shielded;
    *shielded.mutable_forbid_chat_no_feel_p2p() = chatBroadcast().chat_broadcast();
    kodec::ResponseMessage shieldedForStaff;
    *shieldedForStaff.mutable_forbid_chat_no_feel_broadcast() = chatBroadcast().chat_broadcast();

    // One row for each message, with its expected record and whatever the report holds beyond name
    // and number. Rows that leave out the last two members expect a report without additions,
    // since both default to empty; a key that the handler adds there fails the row.
    const struct
    {
        // Printed with each failure, because several rows share one type and the number alone
        // would not tell them apart.
        const char *what;
        kodec::MsgType type;
        kodec::ResponseMessage body;
        QJsonObject record;
        QStringList keys = {};   // after "msgname" and "msgType"
        QList<QVariant> own = {}; // the values after the name and number
    } cases[] = {
        {"an empty user list", kodec::GET_USER_LIST_RES, noUsers, expectedRecord("user_list"), {QStringLiteral("list_size")}, {0}},
        {"a user list", kodec::GET_USER_LIST_RES, users,
         expectedRecord("user_list",
                {{QStringLiteral("total_num"), 41}, {QStringLiteral("total_page"), 3}, {QStringLiteral("current_page"), 2},
                 {QStringLiteral("users"),
                  QJsonArray{QJsonObject{{QStringLiteral("user_id"), QStringLiteral("student-1")},
                                         {QStringLiteral("nickname"), QStringLiteral("Chen Yu")},
                                         {QStringLiteral("avatar_url"), QStringLiteral("https://a/1.png")},
                                         {QStringLiteral("user_type"), 1}, {QStringLiteral("device_type"), 2},
                                         {QStringLiteral("live_id"), QStringLiteral("live-1")},
                                         {QStringLiteral("app_id"), QStringLiteral("app-1")},
                                         {QStringLiteral("groups"), QJsonArray{7, 101, 3}}},
                             QJsonObject{{QStringLiteral("user_id"), QStringLiteral("student-2")}}}}}),
         {QStringLiteral("list_size")}, {2}},
        {"a user leaves", kodec::USER_LIST_CHANGE_BROADCAST, change,
         expectedRecord("userlist_change", {{QStringLiteral("user_id"), QStringLiteral("student-5")},
                                    {QStringLiteral("device_type"), 1}, {QStringLiteral("change_type"), 1}})},
        {"the answer to the own message", kodec::CHAT_RES, chatRes(7), expectedRecord("chatContext", {{QStringLiteral("chat_id"), 7}})},
        {"the same as a student's", kodec::STUDENT_CHAT_RES, chatRes(7), expectedRecord("chatContext", {{QStringLiteral("chat_id"), 7}})},
        {"a chat broadcast", kodec::CHAT_BROADCAST, chatBroadcast(), kSpoken},
        {"a shielded message to its sender", kodec::FORBID_CHAT_NO_FEEL_P2P, shielded, kSpoken},
        {"a shielded message to the staff", kodec::FORBID_CHAT_NO_FEEL_BROADCAST, shieldedForStaff, kSpoken},
        // Times keep their low 32 bits.
        {"a history page", kodec::GET_CHAT_RECORD_RES, history,
         expectedRecord("chatRecord", {{QStringLiteral("total_num"), 120},
                               {QStringLiteral("records"),
                                QJsonArray{QJsonObject{{QStringLiteral("time"), 5}, {QStringLiteral("content"), QStringLiteral("first")},
                                                       {QStringLiteral("nickname"), QStringLiteral("Lin Wei")},
                                                       {QStringLiteral("avatar_url"), QStringLiteral("https://a/t.png")},
                                                       {QStringLiteral("user_id"), QStringLiteral("teacher-1")}},
                                           QJsonObject{{QStringLiteral("time"), qint64(0xFFFFFFFF)}}}}})},
        // The answer names the user; operation and time-out stay 0.
        {"the answer to a forbid", kodec::FORBID_CHAT_RES, forbidAnswer,
         expectedRecord("forbidChat", {{QStringLiteral("user_id"), QStringLiteral("student-3")}, {QStringLiteral("nickname"), QStringLiteral("Li Hao")}}),
         {QStringLiteral("id"), QStringLiteral("name")}, {QStringLiteral("student-3"), QStringLiteral("Li Hao")}},
        {"the broadcast of a forbid", kodec::FORBID_CHAT_BROADCAST, forbidAnswer,
         expectedRecord("forbidChat", {{QStringLiteral("operation"), 1}, {QStringLiteral("timeout"), 300000},
                               {QStringLiteral("user_id"), QStringLiteral("student-3")}, {QStringLiteral("nickname"), QStringLiteral("Li Hao")}}),
         {QStringLiteral("operation"), QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("time")},
         {1u, QStringLiteral("student-3"), QStringLiteral("Li Hao"), 300000u}},
        // The lock flag says the chat is open.
        {"the chat opened", kodec::CHAT_CONTROL_BROADCAST, lock0, expectedRecord("room_forbid", {{QStringLiteral("flag"), true}})},
        {"the chat locked", kodec::CHAT_CONTROL_BROADCAST, lock1, expectedRecord("room_forbid")},
        {"another lock operation", kodec::CHAT_CONTROL_BROADCAST, lock2, expectedRecord("room_forbid")},
        {"the forbid list", kodec::GET_FORBID_LIST_WITH_INFO_RES, forbidList,
         expectedRecord("forbidList", {{QStringLiteral("items"),
                                QJsonArray{QJsonObject{{QStringLiteral("user_id"), QStringLiteral("student-3")},
                                                       {QStringLiteral("operation"), 1}, {QStringLiteral("timeout"), 300000},
                                                       {QStringLiteral("expired"), qint64(0x1FFFFFFFFFF)}},
                                           QJsonObject{{QStringLiteral("user_id"), QStringLiteral("student-4")}}}}})},
        {"a privileged user", kodec::GET_PRIVILEGE_USER_RES, privileged,
         expectedRecord("grant_user_info", {{QStringLiteral("type"), 1}, {QStringLiteral("user_id"), QStringLiteral("student-2")},
                                    {QStringLiteral("granted"), true}})},
        {"the answer to the own hand", kodec::HANDS_UP_RES, handsAnswer, expectedRecord("hands_up_op", {{QStringLiteral("operation"), 1}}),
         {QStringLiteral("operation")}, {1u}},
        {"a hand lowered", kodec::HANDS_UP_BROADCAST, handsBroadcast, expectedRecord("hands_up_op", {{QStringLiteral("window_id"), QStringLiteral("w3")}}),
         {QStringLiteral("windowID"), QStringLiteral("operation")}, {QStringLiteral("w3"), 0u}},
        {"the player resized", kodec::MEDIA_LOCATION_CHANGE_BROADCAST, location,
         expectedRecord("change_media_location", {{QStringLiteral("location_type"), 7}, {QStringLiteral("media_type"), 2},
                                          {QStringLiteral("point"), QJsonObject{{QStringLiteral("x"), -20}, {QStringLiteral("y"), 35}}},
                                          {QStringLiteral("width"), 320}, {QStringLiteral("height"), 180},
                                          {QStringLiteral("media_id"), QStringLiteral("a-118")}})},
        // Play times toward zero; beyond 32 bits, or not a number, they are held in range.
        {"a seek to 12.9 s", kodec::SET_MEDIA_STATUS_BROADCAST, mediaStatusMessage(12.9f),
         expectedRecord("change_media_status", {{QStringLiteral("status"), 4}, {QStringLiteral("play_time"), 12}})},
        {"a seek to -0.5 s", kodec::SET_MEDIA_STATUS_BROADCAST, mediaStatusMessage(-0.5f), expectedRecord("change_media_status", {{QStringLiteral("status"), 4}})},
        {"a seek to -7.99 s", kodec::SET_MEDIA_STATUS_BROADCAST, mediaStatusMessage(-7.99f),
         expectedRecord("change_media_status", {{QStringLiteral("status"), 4}, {QStringLiteral("play_time"), -7}})},
        {"a seek beyond 32 bits", kodec::SET_MEDIA_STATUS_BROADCAST, mediaStatusMessage(1e20f),
         expectedRecord("change_media_status", {{QStringLiteral("status"), 4}, {QStringLiteral("play_time"), std::numeric_limits<qint32>::max()}})},
        {"a seek to no number", kodec::SET_MEDIA_STATUS_BROADCAST, mediaStatusMessage(std::nanf("")),
         expectedRecord("change_media_status", {{QStringLiteral("status"), 4}})},
        {"a published notice", kodec::NOTICE_PUBLISH_BROADCAST, published,
         expectedRecord("notification_struct", {{QStringLiteral("notice_link"), QStringLiteral("https://n/1")}})},
        {"the notice asked for", kodec::NOTICE_QUERY_RES, notice,
         expectedRecord("notification_struct", {{QStringLiteral("notice_content"), QStringLiteral("Homework")}})},
        {"a deleted notice", kodec::NOTICE_DELETE_BROADCAST, deleted, expectedRecord("notification_struct")},
        {"a shield notice", kodec::FORBID_CHAT_NO_FEEL_NOTICE_BROADCAST, shieldNotice,
         expectedRecord("shieldNoticeBoardcast", {{QStringLiteral("user_id"), QStringLiteral("student-2")}, {QStringLiteral("operate"), 1},
                                          {QStringLiteral("room_index"), 3}}),
         {QStringLiteral("userID"), QStringLiteral("operation"), QStringLiteral("roomindex")}, {QStringLiteral("student-2"), 1u, 3u}},
        {"no shielded users", kodec::GET_FORBID_CHAT_NO_FEEL_USER_LIST_RES, noShields, expectedRecord("shieldspeakList"),
         {QStringLiteral("size")}, {0}},
        {"three shielded users", kodec::GET_FORBID_CHAT_NO_FEEL_USER_LIST_RES, shields,
         expectedRecord("shieldspeakList", {{QStringLiteral("user_list"), QJsonArray{QStringLiteral("student-2"), QStringLiteral("student-1"),
                                                                              QStringLiteral("student-4")}}}),
         {QStringLiteral("size")}, {3}},
        // The 64-bit value unchanged.
        {"the own forbidden time", kodec::GET_FORBID_CHAT_TIME_RES, forbiddenTime,
         expectedRecord("getforbiddedtime", {{QStringLiteral("duration"), qint64(1765000300123)}}), {QStringLiteral("duration")},
         {QVariant(quint64(1765000300123))}},
        // One element a couple, left at its initial values; the unfinished id is not read.
        {"three couples", kodec::GET_GROUP_COMPETITION_CONFIG_RES, couples,
         expectedRecord("GroupCompetitionConfigInfo", {{QStringLiteral("config"), QJsonArray{QJsonObject(), QJsonObject(), QJsonObject()}}})},
    };
    for (const auto &c : cases) {
        const Answer a = answer(answerchain::Chat, package(c.type, c.body));
        // An assertion and not an expectation: fields() reads the record next, and without one
        // there is nothing to compare. A failure ends the test, so the rows after it are not run.
        ASSERT_TRUE(a.built) << c.what;
        // The objects must be equal in full. A missing key means that a field was not filled, an
        // extra one that a field was filled by mistake.
        EXPECT_EQ(fields(a), c.record) << c.what;
        // Compares the order too: the name and type keys come first, then the row's own keys in
        // the order the handler added them.
        EXPECT_EQ(a.keys, QStringList({QStringLiteral("msgname"), QStringLiteral("msgType")}) + c.keys) << c.what;
        // Guards the access to index 1 below, which QList does not allow beyond its end.
        ASSERT_GE(a.values.size(), 2) << c.what;
        // The first two values are skipped, as they are the name and the number. With exactly two
        // values mid(2) gives an empty list, which is what rows without additions expect.
        EXPECT_EQ(a.values.mid(2), c.own) << c.what;
        EXPECT_EQ(a.values.at(1), QVariant(int(c.type))) << c.what;
    }
}

// A package whose body holds another member than the one a case reads: empty texts and zeros.
TEST(ChatAnswers, AForeignMemberReadsAsAnEmptyOne)
{
    kodec::ResponseMessage foreign;
    // A member that the chat cases do not read. For a sub-message that is not set, a protobuf
    // getter returns a default instance and not a null pointer, so every case finds empty texts,
    // zeros and empty lists.
    foreign.mutable_get_live_config_res()->set_reactive_host("https://courseware.classroom.local");
    // Nearly all rows expect a bare record. The exception is CHAT_CONTROL_BROADCAST: its missing
    // operation reads as 0, and 0 means open, so the flag is true just as for the body without an
    // operation in the test above.
    const struct
    {
        kodec::MsgType type;
        QJsonObject record;
    } cases[] = {
        {kodec::GET_USER_LIST_RES, expectedRecord("user_list")},
        {kodec::CHAT_RES, expectedRecord("chatContext")},
        {kodec::STUDENT_CHAT_BROADCAST, expectedRecord("chatContext")},
        {kodec::FORBID_CHAT_BROADCAST, expectedRecord("forbidChat")},
        {kodec::CHAT_CONTROL_BROADCAST, expectedRecord("room_forbid", {{QStringLiteral("flag"), true}})},
        {kodec::GET_CHAT_RECORD_RES, expectedRecord("chatRecord")},
        {kodec::HANDS_UP_BROADCAST, expectedRecord("hands_up_op")},
        {kodec::SET_MEDIA_STATUS_BROADCAST, expectedRecord("change_media_status")},
        {kodec::NOTICE_PUBLISH_BROADCAST, expectedRecord("notification_struct")},
        {kodec::GET_FORBID_CHAT_TIME_RES, expectedRecord("getforbiddedtime")},
        {kodec::GET_GROUP_COMPETITION_CONFIG_RES, expectedRecord("GroupCompetitionConfigInfo")},
    };
    for (const auto &c : cases) {
        const Answer a = answer(answerchain::Chat, package(c.type, foreign));
        // A missing member is not a failure: the handler is expected to build the record all the
        // same, so callers receive one for each of these types whatever the body holds.
        ASSERT_TRUE(a.built) << int(c.type);
        EXPECT_EQ(fields(a), c.record) << int(c.type);
    }
}

// In the dispatch's chain the chat family answers for its types: no family before it takes them.
TEST(ChatAnswers, TheChainReachesTheChatFamily)
{
    for (const kodec::MsgType type : {kodec::GET_USER_LIST_RES, kodec::CHAT_BROADCAST, kodec::SET_MEDIA_STATUS_BROADCAST,
                                      kodec::MEDIA_LOCATION_CHANGE_BROADCAST, kodec::NOTICE_QUERY_RES}) {
        // Goes through chain() and not through the chat handler alone, so an earlier family that
        // claimed one of these types would be seen. The package has a type but no body, which is
        // enough, as the types listed here are accepted on the type alone.
        const Answer a = chain(package(type));
        EXPECT_TRUE(a.built) << int(type);
        // Checked before index 1 is read. A chain that built a record without logging it would
        // stop here.
        ASSERT_GE(a.values.size(), 2) << int(type);
        EXPECT_EQ(a.values.at(1), QVariant(int(type))) << "named once, by its own family";
    }
    // The ignored answer goes on through the chain and reaches nobody.
    EXPECT_FALSE(chain(package(kodec::SET_MEDIA_STATUS_RES)).built);
}
