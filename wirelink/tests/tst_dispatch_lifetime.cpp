// The dispatch owns a record from the chain to its last processor: every processor reads the one record, deleted once, afterwards.
//
// Also built with AddressSanitizer (wirelink/fuzz, the clang build): there a record deleted
// before a processor reads it, deleted twice, or never deleted fails the run.
#include "answerdispatch.h"

#include "logical.pb.h"
#include "msg_type.pb.h"

#include <wirelink/rtcuserinfo.h>
#include <wirelink/user_list.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A user list with containers inside its records: what a deletion too early would tear.
kodec::ResponsePackage userListPackage(int users)
{
    kodec::ResponsePackage package;
    package.mutable_head_frame()->set_msg_type(kodec::GET_USER_LIST_RES);
    kodec::ResponseMessage_GetUserList *page = package.mutable_logical_frame()->mutable_get_user_list();
    page->set_total_num(quint32(users));
    for (int i = 0; i < users; ++i) {
        kodec::User *user = page->add_users();
        user->set_user_id("student-" + std::to_string(i));
        user->set_nickname(std::string(40, char('a' + i % 26)));
        for (quint32 g = 0; g < 8; ++g)
            user->add_groups(g + quint32(i));
    }
    return package;
}

// Reads every byte of the record it is given and keeps a copy.
class Reader : public IMessageProcesser
{
public:
    explicit Reader(QList<const Context *> *calls)
        : m_calls(calls)
    {
    }

    void procMessage(kodec::MsgType, Context *record) override
    {
        m_calls->append(record);
        const auto *list = dynamic_cast<const user_list *>(record);
        ASSERT_NE(list, nullptr);
        copy = *list;
        if (then)
            then();
    }

    user_list copy;
    std::function<void()> then;

private:
    QList<const Context *> *m_calls;
};

const QStringList kKeys{QStringLiteral("msgname"), QStringLiteral("msgType")};

} // namespace

TEST(DispatchLifetime, TwoProcessorsReadTheOneRecordAndTheLastRegisteredComesFirst)
{
    AnswerDispatch dispatch;
    QList<const Context *> calls;
    Reader first(&calls);
    Reader second(&calls);
    dispatch.add({kodec::GET_USER_LIST_RES}, &first);
    dispatch.add({kodec::GET_USER_LIST_RES}, &second);

    const Context *seen = nullptr;
    QList<QVariant> reported;
    dispatch.dispatch(userListPackage(12), kKeys,
                      [&](const Context *record, const QStringList &keys, const QList<QVariant> &values) {
                          seen = record;
                          reported = values;
                          EXPECT_EQ(keys.size(), 3) << "the chain's own key came along";
                          EXPECT_TRUE(calls.isEmpty()) << "the report comes before the processors";
                      });
    ASSERT_NE(seen, nullptr);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls.at(0), seen);
    EXPECT_EQ(calls.at(1), seen);
    EXPECT_EQ(reported, (QList<QVariant>{QStringLiteral("GET_USER_LIST_RES"), int(kodec::GET_USER_LIST_RES), 12}));
    for (const Reader *reader : {&first, &second}) {
        ASSERT_EQ(reader->copy.users.size(), 12);
        EXPECT_EQ(reader->copy.users.at(11).user_id, QStringLiteral("student-11"));
        EXPECT_EQ(reader->copy.users.at(11).groups.last(), 18u);
    }
}

TEST(DispatchLifetime, ARecordIsDeletedOnceWhateverTheProcessorsDo)
{
    AnswerDispatch dispatch;
    QList<const Context *> calls;
    Reader first(&calls);
    Reader second(&calls);
    Reader late(&calls);
    dispatch.add({kodec::GET_USER_LIST_RES}, &first);
    dispatch.add({kodec::GET_USER_LIST_RES, kodec::GET_USER_LIST_RES}, &second);
    // The first one called removes the one behind it and adds another: the walk goes on over
    // what was registered when it began, without the removed one.
    second.then = [&] {
        dispatch.remove(&first);
        dispatch.add({kodec::GET_USER_LIST_RES}, &late);
        second.then = nullptr;
    };
    dispatch.dispatch(userListPackage(3), kKeys, nullptr);
    EXPECT_EQ(calls.size(), 2) << "second, twice; first was removed, late came too late";

    // Nobody registered for the type, or no record at all: nothing is called, nothing is kept.
    calls.clear();
    AnswerDispatch empty;
    empty.dispatch(userListPackage(3), kKeys, nullptr);
    kodec::ResponsePackage unknown;
    unknown.mutable_head_frame()->set_msg_type(kodec::MsgType(1999));
    bool reportedWithoutRecord = false;
    dispatch.dispatch(unknown, kKeys, [&](const Context *record, const QStringList &, const QList<QVariant> &values) {
        reportedWithoutRecord = record == nullptr && values.isEmpty();
    });
    EXPECT_TRUE(reportedWithoutRecord);
    EXPECT_TRUE(calls.isEmpty());
}

// A record whose Context is a virtual base: the processors get the pointer to that part, and
// the dispatch deletes the whole record through it.
TEST(DispatchLifetime, ARecordWithAVirtualBaseIsReachedAndDeletedThroughItsContextPart)
{
    kodec::ResponsePackage package;
    package.mutable_head_frame()->set_msg_type(kodec::JOIN_RTC_ROOM_BROADCAST);
    kodec::ResponseMessage_JoinRtcRoomBroadcast *joined = package.mutable_logical_frame()->mutable_join_rtc_room_broadcast();
    joined->set_user_id("2001");
    joined->set_nickname(std::string(200, 'n'));
    joined->set_channel_user_id(2001);
    joined->set_is_hands_up(true);

    struct Member : IMessageProcesser
    {
        void procMessage(kodec::MsgType, Context *record) override
        {
            context = record;
            const auto *member = dynamic_cast<const RtcUserInfo *>(record);
            ASSERT_NE(member, nullptr);
            copy = *member;
        }
        const Context *context = nullptr;
        RtcUserInfo copy;
    } first, second;
    AnswerDispatch dispatch;
    dispatch.add({kodec::JOIN_RTC_ROOM_BROADCAST}, &first);
    dispatch.add({kodec::JOIN_RTC_ROOM_BROADCAST}, &second);
    const Context *built = nullptr;
    dispatch.dispatch(package, kKeys, [&](const Context *record, const QStringList &, const QList<QVariant> &) { built = record; });
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(first.context, built);
    EXPECT_EQ(second.context, built);
    EXPECT_EQ(first.copy.nickname, QString(200, QLatin1Char('n')));
    EXPECT_EQ(second.copy.channel_user_id, 2001u);
    EXPECT_TRUE(second.copy.is_hands_up);
}
