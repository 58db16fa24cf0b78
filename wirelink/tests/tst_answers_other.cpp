// The last family's answers from bytes: live configuration, course information and the class state.
#include "answerbytes.h"

#include <wirelink/course_info.h>
#include <wirelink/liveconfiginfo.h>

using namespace answerbytes;

// Fills a configuration with two lines, reads it back as a LiveConfigInfo, then repeats this with
// an empty configuration.
TEST(OtherAnswers, TheLiveConfigurationKeepsItsStreamLinesInOrder)
{
    kodec::ResponseMessage body;
    kodec::LiveConfig *config = body.mutable_get_live_config_res();
    // Both URLs are built from the name, so a mix-up between the two items would show: the second
    // must hold "backup" in its name and in both URLs.
    for (const char *name : {"main", "backup"}) {
        kodec::StreamItem *item = config->add_stream_items();
        item->set_name(name);
        item->set_hls_play_url(std::string("https://hls/") + name);
        item->set_rtmp_play_url(std::string("rtmp://live/") + name);
        item->set_line_type("not taken");
    }
    config->set_cdn_upload_file_host("upload.example");
    config->set_is_assistant_stage_enabled(true);
    config->set_reactive_frames_url("https://frames");
    config->set_reactive_host("reactive.example");
    const Answer a = answer(answerchain::Other, package(kodec::GET_LIVE_CONFIG_RES, body));
    const LiveConfigInfo *info = a.as<LiveConfigInfo>();
    // Asserted, not just expected, because the checks below read through the pointer; the size is
    // asserted next for the same reason, before at(0) and at(1).
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->stream_items.size(), 2);
    EXPECT_EQ(info->stream_items.at(0).name, QStringLiteral("main"));
    EXPECT_EQ(info->stream_items.at(1).name, QStringLiteral("backup"));
    EXPECT_EQ(info->stream_items.at(1).hls_play_url, QStringLiteral("https://hls/backup"));
    EXPECT_EQ(info->stream_items.at(1).rtmp_play_url, QStringLiteral("rtmp://live/backup"));
    EXPECT_EQ(info->cdn_upload_file_host, QStringLiteral("upload.example"));
    EXPECT_TRUE(info->is_assistant_stage_enabled);
    EXPECT_EQ(info->reactive_frames_url, QStringLiteral("https://frames"));
    EXPECT_EQ(info->reactive_host, QStringLiteral("reactive.example"));
    // Just the message name and its number are expected; the hosts and URLs go into the record and
    // not into the report.
    EXPECT_EQ(a.values, values(QStringLiteral("GET_LIVE_CONFIG_RES"), 631));

    kodec::ResponseMessage empty;
    // The mutable call alone marks the member as present without setting anything in it. A record
    // must still be built, with no stream lines.
    empty.mutable_get_live_config_res();
    ASSERT_NE(answer(answerchain::Other, package(kodec::GET_LIVE_CONFIG_RES, empty)).as<LiveConfigInfo>(), nullptr);
    // The answer is a temporary that lives until the end of the full expression, so its record is
    // read within the same one.
    EXPECT_TRUE(answer(answerchain::Other, package(kodec::GET_LIVE_CONFIG_RES, empty))
                    .as<LiveConfigInfo>()->stream_items.isEmpty());
}

TEST(OtherAnswers, CourseInformationKeepsItsTimesAsTexts)
{
    kodec::ResponseMessage body;
    kodec::ResponseMessage_GetLiveInfo *live = body.mutable_get_live_info();
    live->set_course_name("Fractions");
    // One text that looks like a time and one that does not. Both must come back letter for
    // letter, which a conversion to a date and back would not manage for "not a time".
    live->set_begin_time("2025-12-06 09:00:00");
    live->set_end_time("not a time");
    live->set_status(kodec::LiveStatus(4));
    const Answer a = answer(answerchain::Other, package(kodec::GET_LIVE_INFO_RES, body));
    const course_info *course = a.as<course_info>();
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(course->name, QStringLiteral("Fractions"));
    EXPECT_EQ(course->begin_time, QStringLiteral("2025-12-06 09:00:00"));
    EXPECT_EQ(course->end_time, QStringLiteral("not a time"));
    EXPECT_EQ(course->status, 4);
    // Keys and values run in parallel, six of each: the fourth key, begin_time, belongs to the
    // fourth value, and the status 4 comes last.
    EXPECT_EQ(a.keys, (QStringList{QStringLiteral("msgname"), QStringLiteral("msgType"), QStringLiteral("name"),
                                   QStringLiteral("begin_time"), QStringLiteral("end_time"), QStringLiteral("status")}));
    EXPECT_EQ(a.values, (QList<QVariant>{QStringLiteral("GET_LIVE_INFO_RES"), 51, QStringLiteral("Fractions"),
                                         QStringLiteral("2025-12-06 09:00:00"), QStringLiteral("not a time"), 4}));
}

// The class state arrives as bare records: a number in code where the message carries one.
TEST(OtherAnswers, ClassStateAsBareRecords)
{
    // The status is cast from 4 and must come back as the same number in the record's code.
    kodec::ResponseMessage status;
    status.mutable_live_status_change()->set_status(kodec::LiveStatus(4));
    kodec::ResponseMessage pusher;
    // The enum value is expected as 3 in the code.
    pusher.mutable_rtmp_pusher_operation_broadcast()->set_pusher_operate(
        kodec::ResponseMessage_PusherOperateType_PUSHER_ALL);
    struct Case
    {
        kodec::MsgType type;
        kodec::ResponseMessage body;
        qint32 code;
        // Empty for the pusher broadcast: it builds a record but reports nothing, not even its
        // name and number.
        QList<QVariant> logged;
    };
    // The two answers without a body expect the code 0; the two broadcasts carry a number and
    // expect it there.
    const Case cases[] = {
        {kodec::LIVE_STATUS_CHANGE_RES, {}, 0, values(QStringLiteral("LIVE_STATUS_CHANGE_RES"), 111)},
        {kodec::LIVE_STATUS_CHANGE_BROADCAST, status, 4, values(QStringLiteral("LIVE_STATUS_CHANGE_BROADCAST"), 112)},
        {kodec::RTMP_PUSHER_OPERATION_BROADCAST, pusher, 3, {}},
        {kodec::READY_TO_START_CLASS_RES, {}, 0, values(QStringLiteral("READY_TO_START_CLASS_RES"), 1151)},
    };
    for (const Case &c : cases) {
        const Answer a = answer(answerchain::Other, package(c.type, c.body));
        // Must hold before the next line, which dereferences the record.
        ASSERT_TRUE(a.built) << int(c.type);
        // Compares the dynamic type, so a class derived from Context would fail here even though
        // it could carry the same code.
        EXPECT_EQ(typeid(*a.record), typeid(Context)) << int(c.type);
        EXPECT_EQ(a.record->code, c.code) << int(c.type);
        EXPECT_EQ(a.values, c.logged) << int(c.type);
    }
    // A type for which this family builds no record.
    EXPECT_FALSE(answer(answerchain::Other, package(kodec::JOIN_ROOM_RES)).built);
}
