// The chat proxy against the classroom service: every registered type becomes its notification,
// own messages are completed from their kept texts, the forbid answer takes its operation from
// the set, the privileged user's steps come in order, and the pong becomes the online count.
// One role a suite, each suite a process of its own.
#include "chattestsupport.h"

#include <corekit/datasingleton.h>

#include <testsupport/waituntil.h>

#include <mirrow/mirrow.h>
#include <wirelink/wirelink.h>

#include <msg_type.pb.h>

#include <QSet>

#include <functional>

using chattest::Seen;

namespace {

const QString kNickless; // an own message carries no nickname

// Body of a chat_message notification as the tests expect it. The user_type follows the sender's
// role: 3 for the teacher, 2 for the assistant, 1 for a student. QJsonObject compares by key, so
// the order written here has no bearing on the match.
QJsonObject chatMessage(const QString &userId, const QString &nickname, const QString &content, int userType)
{
    return {{"user_id", userId}, {"nickname", nickname}, {"content", content}, {"user_type", userType}};
}

QJsonObject spoken(const char *userId, const char *nickname, const char *content, int userType)
{
    return {{"user_id", QString::fromLatin1(userId)}, {"nickname", QString::fromLatin1(nickname)},
            {"content", QString::fromUtf8(content)}, {"user_type", userType}};
}

// Without arguments both keys are still there and hold empty strings, which is what the publish
// and delete answers are expected to carry; a left-out key would not compare equal.
QJsonObject notice(const QString &content = {}, const QString &link = {})
{
    return {{"content", content}, {"link", link}};
}

// The chat id of a chat request the service got.
int chatIdOf(const QJsonValue &request)
{
    // An absent level turns into an empty object in Qt and the last one into 0, so a malformed
    // request shows up as a wrong id in a comparison, not as a crash.
    return request.toObject().value("body").toObject().value("chat").toObject().value("chat_id").toInt();
}

// The answer carries the id and no text, so a notification with the right content proves that the
// proxy found the text it kept under that id.
QJsonObject chatAnswer(int chatId)
{
    return {{"chat_res", QJsonObject{{"chat_id", chatId}}}};
}

} // namespace

// Joins as user 1001, whose own messages are expected with user_type 3. The seen list grows over a
// whole test, so expectFrom compares just the part its own act added.
class ChatProxyTeacher : public chattest::ChatRoomTest
{
protected:
    void SetUp() override
    {
        ChatRoomTest::SetUp();
        joinAs(QStringLiteral("1001"));
    }

    // Acts, then expects exactly these notifications from it (none: nothing at all).
    void expectFrom(const char *what, const std::function<void()> &act, const QList<Seen> &expected)
    {
        const int from = recorder->seen.size();
        act();
        // With notifications expected, the wait ends as soon as enough of them are in; the drain
        // after it gives a surplus or repeated one the chance to arrive and spoil the comparison.
        // With an empty list there is no count to wait for, and the drain alone has to bring out
        // anything unwanted.
        if (!expected.isEmpty()) {
            EXPECT_TRUE(recorder->waitFor(from + expected.size())) << what;
        }
        drain();
        EXPECT_EQ(seenFrom(from), expected) << what;
    }
};

// One room serves the whole table and the rows lean on each other: 2003 chats as a shielded
// student because an earlier row did the shielding, the forbid list holds 2004 from the row before
// it, and the notice is published before it is queried and deleted. Moving or adding a row can
// change what later rows must expect.
TEST_F(ChatProxyTeacher, EveryRegisteredTypeBecomesItsNotification)
{
    int ownChatId = -1;
    // Marks the place in the service's record from which chat requests are counted: request 1 is
    // Good morning, request 2 the second own message.
    const int since = service.nextSeq();
    const QString forbidUntil = QStringLiteral("4102444800000");
    const struct
    {
        QVector<kodec::MsgType> types; // the results the row's act brings
        const char *what;
        std::function<void()> act;
        QList<Seen> expected;
    } rows[] = {
        {{kodec::USER_LIST_CHANGE_BROADCAST}, "a student enters",
         [&] { control("enter", {{"user_id", "2005"}, {"nickname", "Sun Li"}}); },
         {{"userlist_change", {{"user_id", "2005"}, {"change_type", 0}}}}},
        // The teacher, the assistant and five students are in the room.
        {{kodec::GET_USER_LIST_RES}, "a page of the user list", [&] { proxy->refreshUserList(1, 3); },
         {{"get_userlist", {{"total_num", 7}, {"users", 3}}}}},
        {{kodec::CHAT_RES}, "the own message", [&] { proxy->sendChatMessage(QStringLiteral("Good morning")); },
         {{"chat_message", chatMessage("1001", kNickless, "Good morning", 3)}}},
        {{kodec::CHAT_BROADCAST}, "the assistant chats",
         [&] { control("chat", {{"user_id", "1002"}, {"content", "Page 12, please"}}); },
         {{"chat_message", spoken("1002", "Zhao Min", "Page 12, please", 2)}}},
        {{kodec::STUDENT_CHAT_BROADCAST}, "a student chats",
         [&] { control("chat", {{"user_id", "2001"}, {"content", "我有一个问题"}}); },
         {{"chat_message", spoken("2001", "Chen Yu", "我有一个问题", 1)}}},
        // The service holds the request back while it pushes the answer of the other type;
        // the answer it then gives finds the text taken already.
        {{kodec::STUDENT_CHAT_RES}, "an own message answered with the student type",
         [&] {
             // The first chat request since the start of the test comes from the Good morning row,
             // and its id is the base for the next: if it was 5, the message sent below goes out
             // as 6.
             const QJsonArray sent = waitRequests(kodec::CHAT_REQ, 1, since);
             ASSERT_EQ(sent.size(), 1);
             ownChatId = chatIdOf(sent.first());
             // Must be on before the send. Otherwise the service's own CHAT_RES could take the
             // kept text first, and the row would no longer show that STUDENT_CHAT_RES completes
             // it.
             control("stall", {{"on", true}});
             proxy->sendChatMessage(QStringLiteral("And a second thing"));
             push(kodec::STUDENT_CHAT_RES, chatAnswer(ownChatId + 1));
             drain();
             control("stall", {{"on", false}});
             ASSERT_EQ(waitRequests(kodec::CHAT_REQ, 2, since).size(), 2);
         },
         {{"chat_message", chatMessage("1001", kNickless, "And a second thing", 3)}}},
        {{kodec::FORBID_CHAT_NO_FEEL_NOTICE_BROADCAST}, "the assistant shields a student",
         [&] {
             // The service plays the assistant's request, so this client learns of the result by
             // broadcast and not as an answer to something it asked.
             control("as_user", {{"user_id", "1002"}, {"msg_type", int(kodec::FORBID_CHAT_NO_FEEL_REQ)},
                                 {"message", QJsonObject{{"forbid_chat_no_feel",
                                                          QJsonObject{{"user_id", "2003"}, {"operate", 1}}}}}});
         },
         {{"updateShieldSpeakerStatus", {{"user_id", "2003"}, {"operate", 1}}}}},
        {{kodec::FORBID_CHAT_NO_FEEL_BROADCAST}, "the shielded student chats, and only the staff see it",
         [&] { control("chat", {{"user_id", "2003"}, {"content", "Can anyone hear me?"}}); },
         {{"chat_message", spoken("2003", "Li Hao", "Can anyone hear me?", 1)}}},
        {{kodec::FORBID_CHAT_NO_FEEL_P2P}, "a shielded message addressed to this client",
         [&] {
             push(kodec::FORBID_CHAT_NO_FEEL_P2P,
                  {{"forbid_chat_no_feel_p2p", QJsonObject{{"user_id", "2003"}, {"nickname", "Li Hao"},
                                                           {"content", "Hello?"}, {"user_type", 1}}}});
         },
         {{"chat_message", spoken("2003", "Li Hao", "Hello?", 1)}}},
        {{kodec::FORBID_CHAT_NO_FEEL_RES}, "the answer to shielding", [&] { proxy->shieldToSpeak(QStringLiteral("2004"), 1); },
         {{"updateShieldSpeakerStatus", {{"user_id", "2004"}, {"operate", 1}}}}},
        {{kodec::GET_FORBID_CHAT_NO_FEEL_USER_LIST_RES}, "the shield list", [&] { proxy->refreshShieldSpeakList(); },
         {{"refreshshieldspeak", {{"users", QJsonArray{"2003", "2004"}}}}}},
        // The answer's operation comes from the set (2004 is not forbidden: it imposes one), the
        // broadcast's from the service.
        {{kodec::FORBID_CHAT_RES, kodec::FORBID_CHAT_BROADCAST}, "forbidding a student",
         [&] { proxy->forbidChat(QStringLiteral("2004"), QStringLiteral("Zhou Jie"), 1, 600); },
         {{"chat_forbid", {{"user_id", "2004"}, {"operation", 1}}}, {"chat_forbid", {{"user_id", "2004"}, {"operation", 1}}}}},
        {{kodec::GET_FORBID_LIST_WITH_INFO_RES}, "the forbid list", [&] { proxy->refreshForbidList(); },
         {{"loadforbid", {{"users", QJsonArray{"2004"}}}}}},
        {{kodec::GET_FORBID_CHAT_TIME_RES}, "the own forbid time", [&] { proxy->getStudentForbiddenTime(); },
         {{"myforbidded_duration", {{"duration", 0}}}}},
        // Nobody holds the grant: the staff hear only that nobody does.
        {{kodec::GET_PRIVILEGE_USER_RES}, "the privileged user", [&] { proxy->refreshGrantList(); },
         {{"revoke_grant_privilege_broadcast", {{"user_id", ""}}}}},
        {{kodec::GRANT_PRIVILEGE_BROADCAST}, "the own grant",
         [&] { push(kodec::GRANT_PRIVILEGE_BROADCAST, {{"grant_privilege_broadcast", QJsonObject{{"user_id", "1001"}, {"type", 1}}}}); },
         {{"grant_privilege", {}}}},
        {{kodec::REVOKE_PRIVILEGE_BROADCAST}, "the own revocation",
         [&] { push(kodec::REVOKE_PRIVILEGE_BROADCAST, {{"revoke_privilege_broadcast", QJsonObject{{"user_id", "1001"}, {"type", 1}}}}); },
         {{"revoke_privilege", {}}}},
        // The own two and the two others' messages; the shielded one is nobody's history.
        {{kodec::GET_CHAT_RECORD_RES}, "the history", [&] { proxy->getChatRecord(0, 200); },
         {{"chat_record", {{"total_num", 4}, {"records", 4}}}}},
        {{kodec::NOTICE_PUBLISH_RES, kodec::NOTICE_PUBLISH_BROADCAST}, "publishing the notice",
         [&] { proxy->publishNotification(QStringLiteral("Homework: page 12"), QStringLiteral("https://www.classroom.local/hw/12")); },
         {{"NOTICE_PUBLISH_RES", notice()},
          {"NOTICE_PUBLISH_BROADCAST", notice("Homework: page 12", "https://www.classroom.local/hw/12")}}},
        {{kodec::NOTICE_QUERY_RES}, "asking for it", [&] { proxy->requireNotification(); },
         {{"NOTICE_QUERY_RES", notice("Homework: page 12", "https://www.classroom.local/hw/12")}}},
        {{kodec::NOTICE_DELETE_RES, kodec::NOTICE_DELETE_BROADCAST}, "deleting it", [&] { proxy->deleteNotification(); },
         {{"NOTICE_DELETE_RES", notice()}, {"NOTICE_DELETE_BROADCAST", notice()}}},
        {{kodec::GET_GROUP_COMPETITION_CONFIG_RES}, "the group competition", [&] { proxy->getGroupCompetitionConfig(); },
         {{"GET_GROUP_COMPETITION_CONFIG_RES", {{"couples", 1}}}}},
    };
    Q_UNUSED(forbidUntil)

    QSet<int> covered;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        expectFrom(row.what, row.act, row.expected);
        // Some rows bring two types, an answer and its broadcast, so the types are gathered in a
        // set and counted at the end: 25 different ones over 22 rows.
        for (const kodec::MsgType type : row.types)
            covered.insert(type);
    }
    // Every type the proxy takes, and nothing twice (one registration).
    EXPECT_EQ(covered.size(), 25);
}

// Answers are matched to texts by chat id, not by arrival, and a kept text can be used once. The
// messages first, A and B draw seven answers, three from the service and four pushed, yet give
// three notifications.
TEST_F(ChatProxyTeacher, OwnMessagesGetTheirOwnTextsBackInEitherOrder)
{
    const int since = service.nextSeq();
    proxy->sendChatMessage(QStringLiteral("first"));
    ASSERT_TRUE(recorder->waitFor(1));
    // If this id is 10, A goes out as 11 and B as 12, and the 1010 used below belongs to no
    // message.
    const int first = chatIdOf(waitRequests(kodec::CHAT_REQ, 1, since).first());

    // Two sends before any answer: consecutive ids; the answers come last first.
    control("stall", {{"on", true}});
    proxy->sendChatMessage(QStringLiteral("A"));
    proxy->sendChatMessage(QStringLiteral("B"));
    // B's id comes first, then A's. Matching by order of sending would hand A's text to this
    // answer.
    push(kodec::CHAT_RES, chatAnswer(first + 2));
    push(kodec::CHAT_RES, chatAnswer(first + 1));
    // Answered already, and never sent: nothing.
    push(kodec::CHAT_RES, chatAnswer(first + 2));
    push(kodec::CHAT_RES, chatAnswer(first + 1000));
    // Handles all four pushed answers before the service is let go, so its own answers to A and B
    // find their texts used up.
    drain();
    control("stall", {{"on", false}});
    // The service's own answers to A and B find nothing kept.
    const QJsonArray sent = waitRequests(kodec::CHAT_REQ, 3, since);
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(chatIdOf(sent.at(1)), first + 1);
    EXPECT_EQ(chatIdOf(sent.at(2)), first + 2);
    // The three are the service's own answers to first, A and B. Only after they have gone out and
    // been drained does the comparison below prove that the two late ones raised nothing.
    ASSERT_EQ(service.waitEvents({{"event", "sent"}, {"msg_type", int(kodec::CHAT_RES)}}, 3, since).size(), 3);
    drain();
    // B stands before A because notifications follow the answers, not the sends. The full list is
    // compared, so a notification from the repeated or the unknown id would show up as an extra
    // entry.
    EXPECT_EQ(recorder->seen, (QList<Seen>{{"chat_message", chatMessage("1001", kNickless, "first", 3)},
                                           {"chat_message", chatMessage("1001", kNickless, "B", 3)},
                                           {"chat_message", chatMessage("1001", kNickless, "A", 3)}}));

    // The ids belong to the process: a new proxy goes on from them.
    proxy = std::make_unique<ChatProxy>();
    proxy->sendChatMessage(QStringLiteral("C"));
    ASSERT_TRUE(recorder->waitFor(4));
    // A counter held by the proxy object would start over here; first + 3 also shows that no id
    // was skipped.
    EXPECT_EQ(chatIdOf(waitRequests(kodec::CHAT_REQ, 4, since).at(3)), first + 3);
    EXPECT_EQ(recorder->seen.at(3), (Seen{"chat_message", chatMessage("1001", kNickless, "C", 3)}));
}

// Operation 0 lifts a forbid and 1 imposes one. The answer's value depends on whether the user is
// in the forbidden set, and listeners change that set during the notification, so the value has to
// be settled before they run.
TEST_F(ChatProxyTeacher, TheForbidAnswerTakesItsOperationFromTheSetBeforeItsListeners)
{
    DataSingleton *data = DataSingleton::Instance();
    data->addForbidChatItem(QStringLiteral("2002"));
    // As the chat's own bookkeeping does on the notification: the set changes under it.
    recorder->whenSeen = [&](const Seen &seen) {
        if (seen.name != QLatin1String("chat_forbid"))
            return;
        const QString userId = seen.body.value("user_id").toString();
        // Each act brings two chat_forbid notifications, the answer's and the broadcast's, and
        // both pass through here. Adding or removing the same user twice leaves the set as it was
        // after the first time.
        if (seen.body.value("operation").toInt())
            data->addForbidChatItem(userId);
        else
            data->removeForbidChatItem(userId);
    };

    // 2002 is in the set, so the answer gives 0; the listener then removes the user. Read after
    // the listener, the set would no longer hold 2002 and the answer would give 1.
    expectFrom("lifting a forbid", [&] { proxy->forbidChat(QStringLiteral("2002"), QStringLiteral("Wang Fang"), 0, 0); },
               {{"chat_forbid", {{"user_id", "2002"}, {"operation", 0}}}, {"chat_forbid", {{"user_id", "2002"}, {"operation", 0}}}});
    expectFrom("forbidding again", [&] { proxy->forbidChat(QStringLiteral("2002"), QStringLiteral("Wang Fang"), 1, 300); },
               {{"chat_forbid", {{"user_id", "2002"}, {"operation", 1}}}, {"chat_forbid", {{"user_id", "2002"}, {"operation", 1}}}});
    // Membership is checked for the named user: 2003 yields 1 although 2002 is in the set by now.
    expectFrom("another user", [&] { proxy->forbidChat(QStringLiteral("2003"), QStringLiteral("Li Hao"), 1, 300); },
               {{"chat_forbid", {{"user_id", "2003"}, {"operation", 1}}}, {"chat_forbid", {{"user_id", "2003"}, {"operation", 1}}}});
    EXPECT_EQ(data->getForbidChatSet(), (QSet<QString>{"2002", "2003"}));
}

// Grant and revoke broadcasts name a user, and only one that names the logged-in user may become a
// notification. An empty expected list demands silence.
TEST_F(ChatProxyTeacher, PrivilegeBroadcastsOnlyForTheOwnUser)
{
    const auto broadcast = [&](kodec::MsgType type, const char *member, const char *userId) {
        // Copies its captures because it is called after broadcast() has returned, when the
        // parameters are gone.
        return [=] { push(type, {{member, QJsonObject{{"user_id", userId}, {"type", 1}}}}); };
    };
    expectFrom("the own grant", broadcast(kodec::GRANT_PRIVILEGE_BROADCAST, "grant_privilege_broadcast", "1001"),
               {{"grant_privilege", {}}});
    expectFrom("another's grant", broadcast(kodec::GRANT_PRIVILEGE_BROADCAST, "grant_privilege_broadcast", "2002"), {});
    expectFrom("the own revocation", broadcast(kodec::REVOKE_PRIVILEGE_BROADCAST, "revoke_privilege_broadcast", "1001"),
               {{"revoke_privilege", {}}});
    // Its listeners drop the local user's drawing rights: another's revocation is not ours.
    expectFrom("another's revocation", broadcast(kodec::REVOKE_PRIVILEGE_BROADCAST, "revoke_privilege_broadcast", "2002"), {});
    // The assistant grants and revokes a student for real: the broadcasts name the student.
    expectFrom("the assistant grants a student",
               [&] {
                   control("as_user", {{"user_id", "1002"}, {"msg_type", int(kodec::GRANT_PRIVILEGE_REQ)},
                                       {"message", QJsonObject{{"grant_privilege", QJsonObject{{"user_id", "2002"}, {"type", 1}}}}}});
                   control("as_user", {{"user_id", "1002"}, {"msg_type", int(kodec::REVOKE_PRIVILEGE_REQ)},
                                       {"message", QJsonObject{{"revoke_privilege", QJsonObject{{"user_id", "2002"}, {"type", 1}}}}}});
               },
               {});
}

// Checks two orders at once: that of the notifications for each answer, and when the holder in
// DataSingleton changes relative to them.
TEST_F(ChatProxyTeacher, ThePrivilegedUsersStepsInOrder)
{
    DataSingleton *data = DataSingleton::Instance();
    QStringList grantHolders; // the live-class state's holder as each notification came
    // Reading the holder inside the callback shows the state a listener would find at that moment;
    // reading it after the act would hide a late write or an early removal.
    recorder->whenSeen = [&](const Seen &) { grantHolders << data->getGrantUser(); };
    const auto privileged = [&](const char *userId, const char *nickname) {
        return [=] {
            push(kodec::GET_PRIVILEGE_USER_RES,
                 {{"get_privilege_user_res", QJsonObject{{"user_id", userId}, {"nickname", nickname}, {"type", 1}}}});
        };
    };

    // The body names the holder who loses the grant. Nobody had it yet, so the id is empty,
    // whereas the last step names 1001.
    expectFrom("nobody, before anybody held it", privileged("", ""), {{"revoke_grant_privilege_broadcast", {{"user_id", ""}}}});
    // The service's answer once the assistant granted a student.
    expectFrom("another user",
               [&] {
                   // The grant's broadcast names 2002 and is silent for this teacher, so the one
                   // notification expected comes from the refreshed answer.
                   control("as_user", {{"user_id", "1002"}, {"msg_type", int(kodec::GRANT_PRIVILEGE_REQ)},
                                       {"message", QJsonObject{{"grant_privilege", QJsonObject{{"user_id", "2002"}, {"type", 1}}}}}});
                   proxy->refreshGrantList();
               },
               {{"addgrantusertolist", {{"user_id", "2002"}, {"nickname", "Wang Fang"}}}});
    EXPECT_EQ(data->getGrantUser(), QStringLiteral("2002"));
    expectFrom("the own user", privileged("1001", "Lin Wei"),
               {{"addgrantusertolist", {{"user_id", "1001"}, {"nickname", "Lin Wei"}}}, {"reshowtoolbar", {}}, {"grant_privilege", {}}});
    // A teacher keeps the tool bar.
    expectFrom("nobody now", privileged("", ""), {{"revoke_grant_privilege_broadcast", {{"user_id", "1001"}}}});
    EXPECT_FALSE(data->hasGrantUser());
    // One entry per notification: empty for the first, then 2002, then 1001 three times for the
    // own grant, and 1001 once more for the step back to nobody. That last entry shows that the
    // holder is removed only after the notification that names it.
    EXPECT_EQ(grantHolders, (QStringList{"", "2002", "1001", "1001", "1001", "1001"}));
}

// The list answer updates a set of ids and a map of details together. An empty list clears both,
// while a list with entries is merged into what is held.
TEST_F(ChatProxyTeacher, TheForbidListGoesIntoTheLiveClassState)
{
    DataSingleton *data = DataSingleton::Instance();
    data->addForbidChatItem(QStringLiteral("2009"));
    forbidListItem stale;
    stale.user_id = QStringLiteral("2009");
    data->addForbidChatMapItem(stale.user_id, stale);
    QSet<QString> atNotification;
    // Keeps the set as the latest notification found it, so the checks below can tell a write
    // before the notification from one after it.
    recorder->whenSeen = [&](const Seen &) { atNotification = data->getForbidChatSet(); };

    expectFrom("an empty list clears both", [&] { proxy->refreshForbidList(); }, {{"loadforbid", {{"users", QJsonArray{}}}}});
    EXPECT_TRUE(atNotification.isEmpty());
    EXPECT_TRUE(data->getForbidChatMap().isEmpty());

    const auto forbid = [](const char *nickname, int timeout) {
        return QJsonObject{{"nickname", nickname}, {"avatar_url", ""}, {"operation", 1}, {"timeout", timeout},
                           {"expired", 4102444800000.0}};
    };
    control("set_room", {{"forbidden", QJsonObject{{"2001", forbid("Chen Yu", 0)}, {"2004", forbid("Zhou Jie", 600000)}}}});
    expectFrom("a list with entries", [&] { proxy->refreshForbidList(); },
               {{"loadforbid", {{"users", QJsonArray{"2001", "2004"}}}}});
    EXPECT_EQ(atNotification, (QSet<QString>{"2001", "2004"})) << "written before the notification";
    EXPECT_EQ(data->getForbidChatMap().value(QStringLiteral("2004")).timeout, 600000u);

    // Entries held already stay, although the list no longer names them.
    control("set_room", {{"forbidden", QJsonObject{{"2004", forbid("Zhou Jie", 600000)}}}});
    // The notification names the list as answered, 2004 alone, while the set and the map keep 2001
    // as well. A listener that needs the held state has to read it from DataSingleton.
    expectFrom("a shorter list", [&] { proxy->refreshForbidList(); }, {{"loadforbid", {{"users", QJsonArray{"2004"}}}}});
    EXPECT_EQ(data->getForbidChatSet(), (QSet<QString>{"2001", "2004"}));
    EXPECT_EQ(data->getForbidChatMap().keys(), (QList<QString>{"2001", "2004"}));
}

// The count arrives with the pongs, which come at their own pace, so the test polls the stored
// value instead of waiting for a set number of notifications.
TEST_F(ChatProxyTeacher, EveryPongTellsTheOnlineCountEvenZero)
{
    DataSingleton *data = DataSingleton::Instance();
    // Seven comes first so that zero is a real change: from a count that was still zero, the
    // second wait could end before any pong had arrived.
    control("set", {{"pong_user_size", 7}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return data->getOnLineUserCount() == 7; }, 15000));
    control("set", {{"pong_user_size", 0}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return data->getOnLineUserCount() == 0; }, 15000));
    ASSERT_FALSE(recorder->seen.isEmpty());
    // Several pongs may come with the same size, so the newest entry and the presence of a 7 are
    // checked, not the whole list.
    EXPECT_EQ(recorder->seen.last(), (Seen{"userSize_change", {{"count", 0}}}));
    EXPECT_TRUE(recorder->seen.contains(Seen{"userSize_change", {{"count", 7}}}));
}

class ChatProxyAssistant : public chattest::ChatRoomTest
{
};

TEST_F(ChatProxyAssistant, SendsAsStaffAndGetsTheAssistantsType)
{
    joinAs(QStringLiteral("1002"));
    const int since = service.nextSeq();
    proxy->sendChatMessage(QStringLiteral("Open your books"));
    ASSERT_TRUE(recorder->waitFor(1));
    ASSERT_EQ(waitRequests(kodec::CHAT_REQ, 1, since).size(), 1);
    // Checked after the CHAT_REQ is on record, so the empty result speaks for a message that has
    // really been sent.
    EXPECT_TRUE(service.events({{"event", "request"}, {"msg_type", int(kodec::STUDENT_CHAT_REQ)}}, since).isEmpty());
    EXPECT_EQ(recorder->seen.first(), (Seen{"chat_message", chatMessage("1002", kNickless, "Open your books", 2)}));
}

class ChatProxyStudent : public chattest::ChatRoomTest
{
protected:
    void SetUp() override
    {
        ChatRoomTest::SetUp();
        joinAs(QStringLiteral("2001"));
    }
};

TEST_F(ChatProxyStudent, SendsAsAStudentAndGetsTheStudentsType)
{
    const int since = service.nextSeq();
    proxy->sendChatMessage(QStringLiteral("May I ask something?"));
    ASSERT_TRUE(recorder->waitFor(1));
    ASSERT_EQ(waitRequests(kodec::STUDENT_CHAT_REQ, 1, since).size(), 1);
    EXPECT_TRUE(service.events({{"event", "request"}, {"msg_type", int(kodec::CHAT_REQ)}}, since).isEmpty());
    EXPECT_EQ(recorder->seen.first(), (Seen{"chat_message", chatMessage("2001", kNickless, "May I ask something?", 1)}));

    // Shielded, the student notices nothing: the answer and the message's copy come back.
    control("as_user", {{"user_id", "1002"}, {"msg_type", int(kodec::FORBID_CHAT_NO_FEEL_REQ)},
                        {"message", QJsonObject{{"forbid_chat_no_feel", QJsonObject{{"user_id", "2001"}, {"operate", 1}}}}}});
    // The message comes back twice: completed from the kept text, without a nickname, and as a
    // copy from the service with the nickname Chen Yu.
    proxy->sendChatMessage(QStringLiteral("Hello?"));
    ASSERT_TRUE(recorder->waitFor(3));
    drain();
    EXPECT_EQ(seenFrom(1), (QList<Seen>{{"chat_message", chatMessage("2001", kNickless, "Hello?", 1)},
                                        {"chat_message", spoken("2001", "Chen Yu", "Hello?", 1)}}));
}

TEST_F(ChatProxyStudent, LosingTheGrantTakesTheToolsAway)
{
    DataSingleton *data = DataSingleton::Instance();
    control("as_user", {{"user_id", "1002"}, {"msg_type", int(kodec::GRANT_PRIVILEGE_REQ)},
                        {"message", QJsonObject{{"grant_privilege", QJsonObject{{"user_id", "2001"}, {"type", 1}}}}}});
    proxy->refreshGrantList();
    // Four: one from the grant broadcast, which names this student, and three from the list
    // answer. That is why grant_privilege comes twice.
    ASSERT_TRUE(recorder->waitFor(4));
    drain();
    // The grant broadcast that names the student, then the list's answer.
    EXPECT_EQ(recorder->seen, (QList<Seen>{{"grant_privilege", {}},
                                           {"addgrantusertolist", {{"user_id", "2001"}, {"nickname", "Chen Yu"}}},
                                           {"reshowtoolbar", {}},
                                           {"grant_privilege", {}}}));

    control("as_user", {{"user_id", "1002"}, {"msg_type", int(kodec::REVOKE_PRIVILEGE_REQ)},
                        {"message", QJsonObject{{"revoke_privilege", QJsonObject{{"user_id", "2001"}, {"type", 1}}}}}});
    proxy->refreshGrantList();
    // Four more on top of the first four. Unlike the teacher, a student also gets deletetoolbar
    // and revoke_privilege when nobody holds the grant any more.
    ASSERT_TRUE(recorder->waitFor(8));
    drain();
    EXPECT_EQ(seenFrom(4), (QList<Seen>{{"revoke_privilege", {}},
                                        {"revoke_grant_privilege_broadcast", {{"user_id", "2001"}}},
                                        {"deletetoolbar", {}},
                                        {"revoke_privilege", {}}}));
    EXPECT_FALSE(data->hasGrantUser());
}
