// The compiled kodec schema as the descriptors show it: names, numbers, types and oneofs the server speaks.
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "kodec.pb.h"
#include "logical.pb.h"
#include "msg_type.pb.h"

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

namespace {

// Source of the descriptors that the name lookups below start from. The generated pool belongs to
// the protobuf library and keeps its descriptors for the life of the process, so the raw pointers
// passed around here are borrowed and must not be deleted.
const DescriptorPool *pool()
{
    return DescriptorPool::generated_pool();
}

// Looks a message up by its name without the package. Nested types are written with dots, so
// "Cmd.Ping" is searched as "kodec.Cmd.Ping". An unknown name gives null, which expectFields turns
// into a failed assertion before using the pointer.
const Descriptor *message(const std::string &name)
{
    return pool()->FindMessageTypeByName("kodec." + name);
}

// Counts a message together with the types nested in it, at whatever depth. The count starts at 1
// for the message itself, so a message with two nested types that have no nested types of their
// own gives 3. protobuf represents a map field by a synthesized nested entry type, which is why a
// map adds one to the result.
int countMessages(const Descriptor *d)
{
    int n = 1;
    for (int i = 0; i < d->nested_type_count(); ++i)
        n += countMessages(d->nested_type(i));
    return n;
}

// Visits a message before its nested types, depth first. The callable is passed by value at each
// level of the recursion, so a functor that kept a counter inside itself would lose what the
// nested calls added. State that has to survive the walk must be captured by reference, as the
// field counter in NoFieldCarriesOptionsDefaultsOrPresence is.
template <typename Fn>
void forEachMessage(const Descriptor *d, Fn fn)
{
    fn(d);
    for (int i = 0; i < d->nested_type_count(); ++i)
        forEachMessage(d->nested_type(i), fn);
}

// ---------------------------------------------------------------------------------------------
// Files

TEST(SchemaFiles, ThreeProto3FilesOfPackageKodec)
{
    // A file is registered under the path it was compiled with, so these bare names also pin that
    // the schema is compiled relative to its own directory. Compiling it with a directory prefix
    // would make the lookup return null.
    for (const char *name : {"kodec.proto", "msg_type.proto", "logical.proto"}) {
        SCOPED_TRACE(name);
        const FileDescriptor *f = pool()->FindFileByName(name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->package(), "kodec");
        EXPECT_EQ(f->syntax(), FileDescriptor::SYNTAX_PROTO3);
    }
    // The dependency counts fix how the files relate: logical.proto imports the message type enum
    // and nothing else, and kodec.proto stands alone. Messages of kodec.proto and logical.proto
    // therefore cannot refer to each other, yet they share one package, so a top-level name can be
    // used in one of them at most.
    const FileDescriptor *logical = pool()->FindFileByName("logical.proto");
    ASSERT_EQ(logical->dependency_count(), 1);
    EXPECT_EQ(logical->dependency(0)->name(), "msg_type.proto");
    EXPECT_EQ(pool()->FindFileByName("kodec.proto")->dependency_count(), 0);
    const FileDescriptor *types = pool()->FindFileByName("msg_type.proto");
    // With no messages in msg_type.proto, the walk over fields in
    // NoFieldCarriesOptionsDefaultsOrPresence can leave this file out and still cover the schema.
    EXPECT_EQ(types->message_type_count(), 0);
    ASSERT_EQ(types->enum_type_count(), 1);
    EXPECT_EQ(types->enum_type(0)->name(), "MsgType");
}

TEST(SchemaFiles, LogicalHas431MessagesAndTheLogicalService)
{
    const FileDescriptor *f = pool()->FindFileByName("logical.proto");
    // Top-level messages are the starting points and countMessages adds what is nested in them.
    // Adding or removing a message at either level changes the total, so the expected number has
    // to move with the schema.
    int n = 0;
    for (int i = 0; i < f->message_type_count(); ++i)
        n += countMessages(f->message_type(i));
    // Nested ones and the map entry of CommunicationFrame.extended_fields included.
    EXPECT_EQ(n, 431);

    // The service is pinned down to its method's argument types because a gRPC-style call is
    // addressed by package, service and method name, while both ends must agree on the request and
    // response messages. The full names include the package, unlike the short names given to
    // message().
    ASSERT_EQ(f->service_count(), 1);
    const auto *service = f->service(0);
    EXPECT_EQ(service->name(), "Logical");
    ASSERT_EQ(service->method_count(), 1);
    EXPECT_EQ(service->method(0)->name(), "DoRequest");
    EXPECT_EQ(service->method(0)->input_type()->full_name(), "kodec.RequestPackage");
    EXPECT_EQ(service->method(0)->output_type()->full_name(), "kodec.LogicalResponse");
}

TEST(SchemaFiles, NoFieldCarriesOptionsDefaultsOrPresence)
{
    // Captured by reference in the lambda and raised once per visited field. The final total shows
    // that the walk really reached the fields: the expectations inside the lambda would pass
    // without a word if the loops visited nothing.
    int fields = 0;
    for (const char *name : {"kodec.proto", "logical.proto"}) {
        const FileDescriptor *f = pool()->FindFileByName(name);
        for (int i = 0; i < f->message_type_count(); ++i) {
            forEachMessage(f->message_type(i), [&](const Descriptor *d) {
                for (int j = 0; j < d->field_count(); ++j) {
                    const FieldDescriptor *fd = d->field(j);
                    // The trace is scoped to one turn of the loop, so a failure in the checks
                    // below names the field it came from.
                    SCOPED_TRACE(fd->full_name());
                    ++fields;
                    EXPECT_NE(fd->label(), FieldDescriptor::LABEL_REQUIRED);
                    EXPECT_FALSE(fd->has_default_value());
                    // An options message with nothing set serializes to zero bytes. Something like
                    // an explicit packed setting or a deprecated mark on a field would make the
                    // size positive, so this one check covers the options without listing them.
                    EXPECT_EQ(fd->options().ByteSizeLong(), 0u);
                    // protobuf models a proto3 optional field as the sole member of a synthetic
                    // oneof. containing_oneof() returns that synthetic oneof while
                    // real_containing_oneof() returns null, so the two differ exactly for such a
                    // field. For a plain field both are null, and for a member of a declared oneof
                    // both give the same pointer.
                    EXPECT_EQ(fd->real_containing_oneof(), fd->containing_oneof()); // no proto3 optional
                }
            });
        }
    }
    // Every field of both files, the key and value of the map entry included.
    EXPECT_EQ(fields, 1724);
}

// ---------------------------------------------------------------------------------------------
// MsgType

TEST(MsgType, Has494ValuesFrom0To1991InTheDeclaredOrder)
{
    // Values are indexed in the order of declaration, not by number, which is what lets this test
    // check the order. The count is asserted first, so the reads of the first and last set element
    // further down have something to read.
    const EnumDescriptor *e = kodec::MsgType_descriptor();
    ASSERT_EQ(e->value_count(), 494);
    // The set does two jobs. It drops duplicates, so its size equals the number of values only if
    // no two names share a number, and it is sorted, so its first and last elements are the
    // smallest and largest number.
    std::set<int> numbers;
    std::vector<std::pair<int, int>> descending;
    for (int i = 0; i < e->value_count(); ++i) {
        numbers.insert(e->value(i)->number());
        // Compares neighbours in declaration order and records a pair, previous then current,
        // where the number falls. The first value has no predecessor, hence the test on i. When
        // 1632 follows 1641 the pair {1641, 1632} is stored; the value after it is compared with
        // 1632, so one misplaced entry leaves one pair.
        if (i > 0 && e->value(i)->number() < e->value(i - 1)->number())
            descending.emplace_back(e->value(i - 1)->number(), e->value(i)->number());
    }
    EXPECT_EQ(numbers.size(), 494u) << "numbers are unique";
    EXPECT_EQ(*numbers.begin(), 0);
    EXPECT_EQ(*numbers.rbegin(), 1991);
    // proto3 demands that the first declared value be zero, and that value is what an unset enum
    // field reads as. A frame whose msg_type was not set thus reads as DEFAULT.
    EXPECT_EQ(e->value(0)->name(), "DEFAULT");
    // The one value declared out of numeric order: the exercise-start broadcast after 1641.
    EXPECT_EQ(descending, (std::vector<std::pair<int, int>>{{1641, 1632}}));
}

TEST(MsgType, ValuesPerHundred)
{
    // One count per block of a hundred numbers, from 0 to 99 up to 1900 to 1999. The twenty counts
    // add up to 494, the number of values checked in the test above, so a new enum value requires
    // a change in both places.
    const int expected[20] = {19, 27, 29, 32, 26, 29, 27, 29, 27, 25, 26, 24, 24, 22, 21, 22, 21, 25, 22, 17};
    int counted[20] = {};
    const EnumDescriptor *e = kodec::MsgType_descriptor();
    // Integer division picks the block: 92 goes to counter 0, 1632 to counter 16 and the highest
    // number, 1991, to counter 19. The counters cover numbers from 0 to 1999; a value of 2000
    // would need a twenty-first entry in both arrays.
    for (int i = 0; i < e->value_count(); ++i)
        ++counted[e->value(i)->number() / 100];
    // Comparing block by block narrows a failure to a range of numbers, where the total alone
    // would tell that something changed but not where. It also catches a value that moved to
    // another block while the total stayed the same.
    for (int h = 0; h < 20; ++h)
        EXPECT_EQ(counted[h], expected[h]) << "values " << h * 100 << " to " << h * 100 + 99;
}

TEST(MsgType, NamesByNumberAcrossEveryHundred)
{
    struct Case { int number; const char *name; };
    // A sample spread over the number range rather than the whole enum. The spellings, such as
    // BROADCASET, BORADCAST and ASISTANT, are the identifiers of the schema and are compared
    // letter by letter, so correcting one here makes the test fail.
    const Case cases[] = {
        {0, "DEFAULT"}, {10, "JOIN_ROOM_REQ"}, {12, "USER_LIST_CHANGE_BROADCAST"}, {92, "CHAT_BROADCAST"},
        {162, "STREAM_STATUS_CHANGE_BROADCAST"}, {192, "CLOSE_CONTEST_BROADCAST"},
        {283, "STAGE_UP_P2P"}, {293, "STAGE_DOWN_P2P"},
        {363, "GRANT_PRIVILEGE_P2P"}, {392, "STUDENT_CHAT_BROADCAST"},
        {432, "REFUSE_STAGE_UP_P2P"}, {482, "STAGE_DOWN_1V6_BROADCASET"}, {492, "STAGE_MOVE_1V6_BROADCASET"},
        {533, "REWARD_RANK_REFRESH_BROADCAST"}, {562, "ADD_BOARD_PENCIL_BORADCAST"}, {590, "CHANGE_MEDIA_STATUE_REQ"},
        {631, "GET_LIVE_CONFIG_RES"}, {693, "COME_TO_CLASS_REWARD_P2P"},
        {703, "AVAILABLE_REWARD_COUNT_P2P"}, {750, "NEW_SUBMIT_VOTE_BROADCAST"}, {772, "SENTENCE_NO_FINISH_P2P"},
        {812, "RTC_ROOM_WINDOW_RECOVER_BROADCASET"}, {822, "STAND_OUT_WINDOW_MOVE_BROADCASET"},
        {891, "READ_SENTENCE_QUERY_RES"},
        {934, "FORBID_CHAT_NO_FEEL_NOTICE_BROADCAST"}, {992, "RTMP_PUSHER_OPERATION_BROADCAST"},
        {1030, "ASISTANT_QUERY_GROUP_QUESTION_RESULT_REQ"}, {1083, "PUBLIC_CLASS_STAGE_USER_OFF_LINE_P2P"},
        {1141, "OFF_LINE_USER_LIST"}, {1181, "QUERY_ASISTANT_STAGE_STATUS_RES"}, {1192, "LOTTERY_BROADCAST"},
        {1202, "SYS_PUSH_COMMODITY_P2P"}, {1262, "REPORT_LAST_READ_CHAT_ID_P2P"},
        {1311, "TEACHER_SCREEN_TO_ASSISTANT_RES"}, {1391, "GET_EXAMINATION_GROUP_RANK_RES"},
        {1402, "STOP_EXAMINATION_BROADCAST"}, {1491, "GET_LIVE_NOBOOK_EXPERIMENTATION_LIST_RES"},
        {1502, "PUSH_LIVE_NOBOOK_EXPERIMENTATION_BROADCAST"}, {1591, "SUBJECTIVE_PHONETIC_SUBMIT_RES"},
        {1620, "SUBJECTIVE_PHONETIC_NO_FINISH_P2P"}, {1632, "COURSEWARE_EXERCISE_START_BROADCAST"},
        {1691, "CHECK_COURSEWARE_EXERCISE_STATUS_RES"},
        {1701, "GET_COURSEWARE_EXERCISE_STUDENT_RANK_RES"}, {1792, "GROUP_COMPETITION_REWARD_STUDENT_BROADCAST"},
        {1812, "GROUP_COMPETITION_SHOW_TOTAL_RANK_BROADCAST"}, {1880, "JOIN_ROOM_BROADCAST"},
        {1953, "PRAISE_STUDENT_LIST_BROADCAST"}, {1960, "SUBJECTIVE_PHONETIC_SUBMIT_NEW_REQ"},
        {1981, "ASISTANT_LIVE_END_STAGE_DOWN_RES"}, {1991, "QUERY_PRAISE_STUDENT_LIST_GROUP_BY_GROUP_RES"},
    };
    const EnumDescriptor *e = kodec::MsgType_descriptor();
    for (const Case &c : cases) {
        // The lookup goes by number, not by position, and gives null for a number with no value.
        // The assertion after it ends the test before the name is read through a null pointer.
        const auto *v = e->FindValueByNumber(c.number);
        ASSERT_NE(v, nullptr) << c.number;
        EXPECT_EQ(v->name(), c.name) << c.number;
    }
    // Numbers the enum leaves out.
    for (int number : {1, 30, 140, 1560, 1961, 1992, 1999})
        EXPECT_EQ(e->FindValueByNumber(number), nullptr) << number;
    // Uses the generated constant and name function instead of the descriptor. A renamed constant
    // stops this line from compiling, which the string table above cannot do.
    EXPECT_EQ(kodec::MsgType_Name(kodec::JOIN_ROOM_RES), "JOIN_ROOM_RES");
}

// ---------------------------------------------------------------------------------------------
// Fields, as a table: message, field, number, kind (scalar type, or the full name of the
// message or enum type), repeated.

struct FieldCase {
    // Name without the package, with dots for nesting, in the form message() expects.
    const char *message;
    const char *field;
    // The field number is what identifies a field on the wire. Renumbering one breaks the exchange
    // with peers built from the earlier numbering, even if its name and type stay.
    int number;
    // Must be written exactly as typeOf() returns it: "int64" or "bytes" for a scalar, a full name
    // including the package, such as "kodec.Cmd.Type", for a message or enum, and "map" for a map
    // field.
    const char *type;
    // The default lets the rows for singular fields stop after the type. A map field also leaves
    // it false, because expectFields does not count a map as repeated.
    bool repeated = false;
};

// Turns a field's type into the text used in the tables. The order of the checks matters: a map
// field is also a message field, and type_name() alone would answer just "message" or "enum"
// without telling which one.
std::string typeOf(const FieldDescriptor *fd)
{
    // Has to come before the message check. protobuf stores a map as a repeated field of a
    // synthesized entry message, so extended_fields would otherwise be reported under the name of
    // that entry type.
    if (fd->is_map())
        return "map";
    // message_type() is null for a field that is not a message, and enum_type() is null for one
    // that is not an enum, so both serve as the test for the kind and as the source of the name.
    if (fd->message_type())
        return fd->message_type()->full_name();
    if (fd->enum_type())
        return fd->enum_type()->full_name();
    return fd->type_name();
}

// Checks table rows against the descriptors, by name first and then number, type and repetition.
// It proves that the listed fields exist as described, not that the list is complete; tests that
// need completeness compare field_count() as well. A failed assertion leaves this helper and skips
// its remaining rows, but the calling test carries on after the call.
void expectFields(const std::vector<FieldCase> &cases)
{
    for (const FieldCase &c : cases) {
        SCOPED_TRACE(std::string(c.message) + "." + c.field);
        const Descriptor *d = message(c.message);
        ASSERT_NE(d, nullptr);
        const FieldDescriptor *fd = d->FindFieldByName(c.field);
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(fd->number(), c.number);
        EXPECT_EQ(typeOf(fd), c.type);
        // A map field reports itself as repeated because of its underlying list of entries.
        // Excluding maps lets the extended_fields row, with type "map" and no repeated mark, pass,
        // while a list such as Kickout.user_ids still has to be marked true.
        EXPECT_EQ(fd->is_repeated() && !fd->is_map(), c.repeated);
    }
}

TEST(SchemaFields, ConnectionFramesWhole)
{
    expectFields({
        {"Cmd", "tp", 1, "kodec.Cmd.Type"}, {"Cmd", "ct", 2, "int64"}, {"Cmd", "d", 3, "bytes"},
        {"Cmd", "txt", 4, "string"},
        {"Cmd.Ping", "groupId", 1, "string"}, {"Cmd.Pong", "userSize", 1, "int64"},
        {"Cmd.UnAuthorized", "reason", 1, "string"}, {"Cmd.Kick", "userId", 1, "string"},
        {"Cmd.Kick", "reason", 2, "string"}, {"Cmd.Closed", "reason", 1, "string"},
        {"Ack", "id", 1, "string"},
        {"Free", "tp", 1, "kodec.Free.Type"}, {"Free", "ct", 2, "int64"}, {"Free", "d", 3, "bytes"},
    });
    // Cmd has four rows above and Free has three, so with these counts the tables for the two
    // messages are complete: an added field fails here although the existing rows still match.
    EXPECT_EQ(message("Cmd")->field_count(), 4);
    EXPECT_EQ(message("Free")->field_count(), 3);
    // For an enum nested in a message the generated C++ names are prefixed with the message and
    // the enum, giving Cmd_Type_LEAVEROOM, but the name function returns the bare schema name.
    EXPECT_EQ(kodec::Cmd_Type_Name(kodec::Cmd_Type_LEAVEROOM), "LEAVEROOM");
    EXPECT_EQ(kodec::Cmd_Type_CLOSED, 6);
    EXPECT_EQ(kodec::Free_Type_LASERPEN, 1);
}

TEST(SchemaFields, EnvelopeWhole)
{
    expectFields({
        {"CommunicationFrame", "msg_type", 1, "kodec.MsgType"}, {"CommunicationFrame", "msg_no", 2, "string"},
        {"CommunicationFrame", "msg_from_user_id", 3, "string"}, {"CommunicationFrame", "msg_to_user_id", 4, "string"},
        {"CommunicationFrame", "device_type", 5, "uint32"}, {"CommunicationFrame", "version", 6, "uint32"},
        {"CommunicationFrame", "timestamp", 7, "uint64"}, {"CommunicationFrame", "join_type", 8, "kodec.JoinType"},
        {"CommunicationFrame", "ip", 9, "uint32"}, {"CommunicationFrame", "client_info", 10, "kodec.ClientInfo"},
        {"CommunicationFrame", "extended_fields", 11, "map"},
        {"ClientInfo", "os_name", 1, "string"}, {"ClientInfo", "browser_ua", 7, "string"},
        {"Result", "code", 1, "uint32"}, {"Result", "msg", 2, "string"},
        {"RequestPackage", "head_frame", 1, "kodec.CommunicationFrame"},
        {"RequestPackage", "logical_frame", 2, "bytes"},
        {"ResponsePackage", "head_frame", 1, "kodec.CommunicationFrame"},
        {"ResponsePackage", "result_frame", 2, "kodec.Result"},
        {"ResponsePackage", "logical_frame", 3, "kodec.ResponseMessage"},
        {"Kickout", "user_ids", 2, "string", true},
        {"User", "groups", 7, "uint32", true}, {"User", "kickout", 9, "kodec.Kickout"}, {"User", "remark", 16, "string"},
        {"ToMessage", "to_type", 1, "kodec.ToType"}, {"ToMessage", "package", 3, "bytes"},
        {"ToMessage", "to_groups", 4, "uint32", true}, {"ToMessage", "max_age", 7, "uint32"},
        {"LogicalResponse", "user", 2, "kodec.User"}, {"LogicalResponse", "messages", 3, "kodec.ToMessage", true},
    });
    // typeOf() reduces a map to the word "map", so the table row says nothing about its key and
    // value. They are checked here through the entry message behind the field.
    const FieldDescriptor *map = message("CommunicationFrame")->FindFieldByName("extended_fields");
    ASSERT_TRUE(map->is_map());
    EXPECT_EQ(map->message_type()->map_key()->type(), FieldDescriptor::TYPE_STRING);
    EXPECT_EQ(map->message_type()->map_value()->type(), FieldDescriptor::TYPE_STRING);
    // The eleven rows above cover CommunicationFrame completely. For User the table holds three
    // sampled fields, and the count of sixteen guards the rest against additions and removals,
    // though not against renaming.
    EXPECT_EQ(message("CommunicationFrame")->field_count(), 11);
    EXPECT_EQ(message("User")->field_count(), 16);
}

// Where the schema says bytes and where it says a nested message matters to anyone who parses.
TEST(SchemaFields, BytesVersusMessage)
{
    struct Case { const char *message; const char *field; FieldDescriptor::Type type; };
    // Bytes, strings and nested messages share the length-delimited wire type, so the encoding
    // does not reveal which was declared. A bytes field such as RequestPackage.logical_frame comes
    // out as raw data that needs a parse of its own, whereas ResponsePackage.logical_frame is
    // parsed along with its envelope. Strings differ from bytes too: proto3 strings must be valid
    // UTF-8, which is why TextPencil's font and content are both listed.
    const Case cases[] = {
        {"RequestPackage", "logical_frame", FieldDescriptor::TYPE_BYTES},
        {"ResponsePackage", "logical_frame", FieldDescriptor::TYPE_MESSAGE},
        {"Cmd", "d", FieldDescriptor::TYPE_BYTES},
        {"Free", "d", FieldDescriptor::TYPE_BYTES},
        {"ToMessage", "package", FieldDescriptor::TYPE_BYTES},
        {"Pencil", "color", FieldDescriptor::TYPE_BYTES},
        {"Pencil.TextPencil", "font", FieldDescriptor::TYPE_BYTES},
        {"BoardPencil", "color", FieldDescriptor::TYPE_BYTES},
        {"BoardPencil.TextPencil", "font", FieldDescriptor::TYPE_BYTES},
        {"Pencil.TextPencil", "content", FieldDescriptor::TYPE_STRING},
        {"ResponsePackage", "result_frame", FieldDescriptor::TYPE_MESSAGE},
    };
    for (const Case &c : cases)
        EXPECT_EQ(message(c.message)->FindFieldByName(c.field)->type(), c.type) << c.message << "." << c.field;
}

TEST(SchemaFields, CommonBodiesAndMisspelledNames)
{
    // Names like pet_reward_cout and examination_before_calss are the schema's own. The binary
    // format carries numbers, but generated accessors and the JSON form use the names, so the
    // spelling is part of the contract. The nested prefixes matter as well: RequestMessage and
    // ResponseMessage each declare an ExperimentationStatus, and these are two distinct types that
    // the full name tells apart.
    expectFields({
        {"Point", "x", 1, "int32"}, {"Point", "width", 3, "float"}, {"Point", "time", 4, "uint64"},
        {"Pencil", "text_pencil", 7, "kodec.Pencil.TextPencil"}, {"Pencil", "shape_pencil", 8, "kodec.Pencil.ShapePencil"},
        {"Pencil", "inner_index", 11, "int32"}, {"Pencil", "is_fluorescence_used", 12, "bool"},
        {"Pencil.ShapePencil", "points", 2, "kodec.Point", true},
        {"BoardPencil", "text_pencil", 6, "kodec.BoardPencil.TextPencil"},
        {"BoardPencil", "shape_pencil", 7, "kodec.BoardPencil.ShapePencil"},
        {"ChangeLiveStatus", "status", 2, "kodec.LiveStatus"},
        {"ChangeLiveStatus", "video_source_type", 3, "kodec.VideoSourceType"},
        {"ChangePptPage", "ppt_type", 11, "kodec.PptType"}, {"ChangePptPage", "dom_selector", 9, "string"},
        {"LiveInfo", "config", 6, "kodec.LiveInfo.Config"}, {"LiveInfo.Config", "stream", 3, "kodec.LiveInfo.Stream"},
        {"LiveConfig", "stream_items", 1, "kodec.StreamItem", true},
        {"LiveConfig", "examination_asistant_web", 5, "string"}, {"LiveConfig", "base_url_after_live", 13, "string"},
        {"MediaStatusAndLocation", "isNoneMediaExists", 2, "bool"},
        {"PrivateChat", "room_index", 12, "uint32"},
        {"CheckCoursewareExerciseStatusRes.CoursewareExerciseUserAnswer", "pet_reward_cout", 4, "uint32"},
        {"GroupCompetitionInfo", "group_color", 8, "kodec.GroupCompetitionInfo.GroupCompetitionColor"},
        {"VoteGroupRankRes", "group_rank", 3, "kodec.VoteGroupRankRes.voteGroupRank", true},
        {"RequestMessage.JoinRoom", "live_type", 10, "uint32"},
        {"RequestMessage.ForbidChatNoFeel", "operate", 2, "kodec.RequestMessage.ForbidChatNoFeel.ForbidChatOperation"},
        {"RequestMessage.QueryNobookExperimentationStudentRankReq", "status", 2,
         "kodec.RequestMessage.ExperimentationStatus"},
        {"RequestMessage.TeacherScreenToAssistantReq", "screen_zone", 2, "kodec.RequestMessage.ScreenZone"},
        {"ResponseMessage.JoinRoom", "groups", 2, "int32", true},
        {"ResponseMessage.JoinRoom", "live_config_urls", 11, "kodec.ResponseMessage.liveConfigUrls"},
        {"ResponseMessage.GetLiveInfo", "begin_time", 2, "string"},
        {"ResponseMessage.GetExaminationConfigRes", "examination_before_calss", 1,
         "kodec.ResponseMessage.GetExaminationConfigRes.ExaminationConfig", true},
        {"ResponseMessage.QueryNobookExperimentationGroupRankRes", "uncommit_count", 4, "int32"},
        {"ResponseMessage.StudentRank", "status", 4, "kodec.ResponseMessage.ExperimentationStatus"},
        {"ResponseMessage.CoursewareConfigRes.CoursewareConfigInfo", "page_list", 5,
         "kodec.ResponseMessage.CoursewareConfigRes.CoursewareConfigInfo.CoursewarePageInfo", true},
        {"ResponseMessage.RtmpPusherOperation", "pusher_operate", 1, "kodec.ResponseMessage.PusherOperateType"},
    });
    // A message without fields has an empty encoding, so its presence is the whole content.
    // AsistantLiveEndStageDown, for instance, is a member of the request oneof, where being the
    // selected member is what says something.
    for (const char *empty : {"RewardRankShow", "NoticeDelete", "RequestMessage.ReJoin", "ResponseMessage.Nothing",
                              "ResponseMessage.CoursewareExercieStopRes", "AsistantLiveEndStageDown"})
        EXPECT_EQ(message(empty)->field_count(), 0) << empty;
}

TEST(SchemaFields, EnumValues)
{
    struct Case { const char *enumName; int number; const char *name; };
    const Case cases[] = {
        {"LiveStatus", 4, "LIVE_STATUS_STOP"}, {"LeaveReason", 10, "TEACHER_KICK_REASON"},
        {"VoteType", 1, "SIGNLE_RIGHT_FOUR_CHOICE"}, {"VoteType", 6, "NO_RIGHT_SURVEY"},
        {"CoursewareExerciseSubmitType", 4, "COURSEWARE_EXERCISE_SUBMIT_STATISTICS"},
        {"LayoutType", 2, "LAYOUT_THREE_SCREEN"}, {"JoinType", 1, "KICKOUT_JOIN"}, {"ToType", 2, "P2P"},
        {"ResponseMessage.Come2ClassReward.ArriveClassRewardType", 2, "REWARD_BEFORE_FIFTEEN_MINUTE"},
        {"ResponseMessage.UserListChangeBroadcast.ChangeType", 1, "LEAVE_ROOM"},
        {"RequestMessage.RankType", 1, "REVERSE"},
    };
    for (const Case &c : cases) {
        // Enums nested in messages are found by their dotted path, the same way as messages, so
        // "RequestMessage.RankType" becomes "kodec.RequestMessage.RankType".
        const EnumDescriptor *e = pool()->FindEnumTypeByName(std::string("kodec.") + c.enumName);
        ASSERT_NE(e, nullptr) << c.enumName;
        const auto *v = e->FindValueByNumber(c.number);
        ASSERT_NE(v, nullptr) << c.enumName << " " << c.number;
        EXPECT_EQ(v->name(), c.name);
    }
    // Gaps stay gaps.
    EXPECT_EQ(pool()->FindEnumTypeByName("kodec.LeaveReason")->value_count(), 6);
    // This enum uses 4, as the table above checks, but not 3. Likewise LeaveReason has six values
    // although one of them is numbered 10, so a value's number must not be taken for its position.
    EXPECT_EQ(pool()->FindEnumTypeByName("kodec.CoursewareExerciseSubmitType")->FindValueByNumber(3), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The two oneof envelopes

TEST(RequestMessage, MembersAcrossTheTable)
{
    // A sample across the number range; the count below is what notices a field added or dropped
    // between the sampled ones. Several rows share a type, such as grant_privilege and
    // revoke_privilege with kodec.Privilege, so the type of the body does not identify the
    // request: the selected member does.
    expectFields({
        {"RequestMessage", "token", 1, "string"},
        {"RequestMessage", "join_room", 2, "kodec.RequestMessage.JoinRoom"},
        {"RequestMessage", "leave_room", 4, "kodec.RequestMessage.LeaveRoom"},
        {"RequestMessage", "get_pencil_list", 8, "kodec.RequestMessage.GetPencilList"},
        {"RequestMessage", "chat", 10, "kodec.Chat"},
        {"RequestMessage", "pencil", 16, "kodec.Pencil"},
        {"RequestMessage", "stage_notification", 30, "kodec.RequestMessage.StageNotification"},
        {"RequestMessage", "grant_privilege", 38, "kodec.Privilege"},
        {"RequestMessage", "revoke_privilege", 39, "kodec.Privilege"},
        {"RequestMessage", "get_chat_record", 41, "kodec.RequestMessage.GetChatRecord"},
        {"RequestMessage", "get_forbid_list_with_info", 47, "kodec.RequestMessage.GetForbidList"},
        {"RequestMessage", "stage_move_simple", 50, "kodec.StageSimple"},
        {"RequestMessage", "media_location_change", 62, "kodec.MediaLocation"},
        {"RequestMessage", "available_reward_count_req", 70, "kodec.RequestMessage.AvailableRewardCount"},
        {"RequestMessage", "voice_read_query", 73, "kodec.VoiceReadLevelAnalysis"},
        {"RequestMessage", "forbid_rct_mic", 84, "kodec.ForbidRtcMic"},
        {"RequestMessage", "forbid_rct_video", 86, "kodec.ForbidRtcVideo"},
        {"RequestMessage", "get_tenctent_config", 96, "kodec.RequestMessage.GetTencentConfig"},
        {"RequestMessage", "lottery_req", 98, "kodec.RequestMessage.LotteryReq"},
        {"RequestMessage", "questionnaire_query_req", 100, "kodec.RequestMessage.QuestionnaireQueryReq"},
        {"RequestMessage", "public_class_pick_hands_up_user_to_stage_req", 107,
         "kodec.RequestMessage.PublicClassPickHandsUpUserToStage"},
        {"RequestMessage", "ready_to_start_class_req", 115, "kodec.ReadyToStartClass"},
        {"RequestMessage", "media_device_set_req", 121, "kodec.RequestMessage.MediaDeviceSetReq"},
        {"RequestMessage", "reoport_last_read_chat_id_req", 126, "kodec.RequestMessage.ReportLastReadChatId"},
        {"RequestMessage", "get_ppt_animation_current_step_req", 132,
         "kodec.RequestMessage.GetPptAnimationCurrentStepReq"},
        {"RequestMessage", "get_complete_examination_list_req", 141,
         "kodec.RequestMessage.GetCompletedExaminationListReq"},
        {"RequestMessage", "get_live_nobook_experimentation_list_req", 149,
         "kodec.RequestMessage.GetLiveNobookExperimentationListReq"},
        {"RequestMessage", "subjective_phonetic_start_req", 157, "kodec.RequestMessage.SubjectivePhoneticStartReq"},
        {"RequestMessage", "teacher_query_subjective_phonetic_req", 161,
         "kodec.RequestMessage.TeacherQuerySubjectivePhoneticReq"},
        {"RequestMessage", "courseware_exercise_start_req", 164, "kodec.RequestMessage.CoursewareExerciseStartReq"},
        {"RequestMessage", "check_courseware_exercise_status_req", 169, "kodec.CheckCoursewareExerciseStatusReq"},
        {"RequestMessage", "get_group_competition_config_req", 172, "kodec.GetGroupCompetitionConfigReq"},
        {"RequestMessage", "encourage_praise_group_req", 187, "kodec.EncouragePraiseGroup"},
        {"RequestMessage", "vote_group_rank_query_req", 189, "kodec.VoteGroupRankReq"},
        {"RequestMessage", "close_praise_student_list_req", 195, "kodec.ClosePraiseStudentListReq"},
        {"RequestMessage", "asistant_live_end_stage_down_req", 198, "kodec.AsistantLiveEndStageDown"},
    });
    const Descriptor *d = kodec::RequestMessage::descriptor();
    // One string, token, plus the 180 members of the msg_req oneof that the Oneofs test counts.
    EXPECT_EQ(d->field_count(), 181);
    // Numbers the table skips are never written.
    for (int number : {7, 15, 40, 69, 75, 77, 99, 119, 120, 156, 162, 188, 191, 192, 193, 194, 196, 199})
        EXPECT_EQ(d->FindFieldByNumber(number), nullptr) << number;
}

TEST(ResponseMessage, MembersAcrossTheTable)
{
    // The field numbers here resemble the MsgType numbers but cannot be derived from them.
    // lottery_broadcast is 1192 in both, yet stage_up_p2p is field 281 while STAGE_UP_P2P is 283,
    // and chat_broadcast is field 100 while CHAT_BROADCAST is 92. Code that picks the member for a
    // message type needs an explicit mapping.
    expectFields({
        {"ResponseMessage", "join_room", 1, "kodec.ResponseMessage.JoinRoom"},
        {"ResponseMessage", "re_join", 2, "kodec.ResponseMessage.ReJoin"},
        {"ResponseMessage", "get_live_info", 5, "kodec.ResponseMessage.GetLiveInfo"},
        {"ResponseMessage", "chat_res", 9, "kodec.ResponseMessage.ChatRes"},
        {"ResponseMessage", "live_status_change", 11, "kodec.ChangeLiveStatus"},
        {"ResponseMessage", "get_chat_record_res", 40, "kodec.ResponseMessage.ChatRecord"},
        {"ResponseMessage", "reward_query_all_res", 42, "kodec.ResponseMessage.RewardQueryAllRes"},
        {"ResponseMessage", "chat_broadcast", 100, "kodec.Chat"},
        {"ResponseMessage", "user_list_change", 110, "kodec.ResponseMessage.UserListChangeBroadcast"},
        {"ResponseMessage", "pencil_broadcast", 150, "kodec.Pencil"},
        {"ResponseMessage", "stage_up_p2p", 281, "kodec.StageP2P"},
        {"ResponseMessage", "reward_individual_p2p", 331, "kodec.RewardIndividual"},
        {"ResponseMessage", "stage_up_broadcast", 442, "kodec.ResponseMessage.StageUpBroadcast"},
        {"ResponseMessage", "reward_rank_refresh_broadcast", 532, "kodec.ResponseMessage.RewardRankRefresh"},
        {"ResponseMessage", "hands_up_res", 551, "kodec.HandsUp"},
        {"ResponseMessage", "add_board_pencil_broadcast", 561, "kodec.BoardPencil"},
        {"ResponseMessage", "get_live_config_res", 630, "kodec.LiveConfig"},
        {"ResponseMessage", "come2class_reward_p2p", 682, "kodec.ResponseMessage.Come2ClassReward"},
        {"ResponseMessage", "available_reward_count_res", 701, "kodec.ResponseMessage.AvailableRewardCountRes"},
        {"ResponseMessage", "vote_no_finish_p2p", 770, "kodec.ResponseMessage.VoteStartBroadcast"},
        {"ResponseMessage", "sentence_no_finish_p2p", 772, "kodec.ResponseMessage.ReadSentenceStartBroadcast"},
        {"ResponseMessage", "forbid_rct_video_broadcast", 861, "kodec.ForbidRtcVideo"},
        {"ResponseMessage", "vote_rank_group_res", 911, "kodec.ResponseMessage.VoteRank"},
        {"ResponseMessage", "get_tenctent_config_res", 960, "kodec.ResponseMessage.GetTencentConfigRes"},
        {"ResponseMessage", "questionnaire_query_res", 1001, "kodec.ResponseMessage.QuestionnaireQueryRes"},
        {"ResponseMessage", "public_class_start_stage_up_res", 1040, "kodec.PublicClassStartStageUp"},
        {"ResponseMessage", "public_class_pick_hands_up_user_to_stage_p2p", 1072,
         "kodec.ResponseMessage.PublicClassPickHandsUpUserToStageP2p"},
        {"ResponseMessage", "off_line_user_list_res", 1141, "kodec.ResponseMessage.OffLineUserList"},
        {"ResponseMessage", "lottery_broadcast", 1192, "kodec.ResponseMessage.LotteryBroadcast"},
        {"ResponseMessage", "private_msg_p2p", 1232, "kodec.PrivateChat"},
        {"ResponseMessage", "reoport_last_read_chat_id_p2p", 1262, "kodec.ResponseMessage.ReportLastReadChatIdP2P"},
        {"ResponseMessage", "ppt_pencil_redo_broadcast", 1282, "kodec.ResponseMessage.PptPencilUndoOrRedoBroadcast"},
        {"ResponseMessage", "get_examination_config_res", 1330, "kodec.ResponseMessage.GetExaminationConfigRes"},
        {"ResponseMessage", "get_complete_examination_list_res", 1410,
         "kodec.ResponseMessage.GetCompletedExaminationListRes"},
        {"ResponseMessage", "student_complete_examination_res", 1482,
         "kodec.ResponseMessage.StudentCompleteExaminationRes"},
        {"ResponseMessage", "push_live_nobook_experimentation_broadcast", 1501,
         "kodec.ResponseMessage.PushLiveNobookExperimentationBroadCast"},
        {"ResponseMessage", "subjective_phonetic_no_finish_p2p", 1620,
         "kodec.ResponseMessage.SubjectivePhoneticStartBroadcast"},
        {"ResponseMessage", "courseware_exercise_stop_res", 1660, "kodec.ResponseMessage.CoursewareExercieStopRes"},
        {"ResponseMessage", "check_courseware_exercise_status_res", 1690, "kodec.CheckCoursewareExerciseStatusRes"},
        {"ResponseMessage", "group_competition_show_total_rank_broadcast", 1811,
         "kodec.GroupCompetitionShowTotalRankBroadcast"},
        {"ResponseMessage", "user_data_group_info_p2p", 1930, "kodec.UserAndGroupInfo"},
        {"ResponseMessage", "praise_student_list_broadcast", 1952, "kodec.PraiseStudentListBroadcast"},
    });
    const Descriptor *d = kodec::ResponseMessage::descriptor();
    EXPECT_EQ(d->field_count(), 245);
    // The starting value lies above the largest field number protobuf allows, 2^29 - 1, so the
    // first field replaces it. Zero works for the maximum because field numbers start at 1.
    int lowest = 1 << 30, highest = 0;
    for (int i = 0; i < d->field_count(); ++i) {
        lowest = std::min(lowest, d->field(i)->number());
        highest = std::max(highest, d->field(i)->number());
    }
    EXPECT_EQ(lowest, 1);
    EXPECT_EQ(highest, 1952);
    // Numbers between used ones, and 1953, the one right after the highest. The latter is a
    // MsgType value, PRAISE_STUDENT_LIST_BROADCAST, whose body sits in field 1952.
    for (int number : {3, 4, 12, 14, 19, 30, 101, 1953})
        EXPECT_EQ(d->FindFieldByNumber(number), nullptr) << number;
}

TEST(Oneofs, TokenOutsideEveryOtherMemberInside)
{
    // envelope: every field but those named outside is a member, and every member a message.
    struct Case { const Descriptor *d; const char *oneof; int members; bool envelope; std::set<std::string> outside; };
    // The member counts tie in with the field counts of the two tests above: 180 members and token
    // make the 181 fields of RequestMessage, and the 245 of ResponseMessage are all members. The
    // pencil messages mix a two-way choice with ordinary fields, so they are not held to the
    // envelope rule.
    const Case cases[] = {
        {kodec::RequestMessage::descriptor(), "msg_req", 180, true, {"token"}},
        {kodec::ResponseMessage::descriptor(), "msg_resp", 245, true, {}},
        {kodec::Pencil::descriptor(), "pencil_of_one", 2, false, {}},
        {kodec::BoardPencil::descriptor(), "pencil_of_one", 2, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.d->full_name());
        // Synthetic oneofs made for proto3 optional fields are counted here as well, so adding
        // such a field to one of these messages fails this check.
        ASSERT_EQ(c.d->oneof_decl_count(), 1);
        const auto *oneof = c.d->oneof_decl(0);
        EXPECT_EQ(oneof->name(), c.oneof);
        EXPECT_EQ(oneof->field_count(), c.members);
        if (c.envelope) {
            for (int i = 0; i < c.d->field_count(); ++i) {
                const FieldDescriptor *fd = c.d->field(i);
                const bool outside = c.outside.count(fd->name()) > 0;
                // Comparing two booleans checks both directions at once: a field listed as outside
                // must have no oneof, and a field not listed must have one. Membership has
                // consequences, since setting one member of a oneof clears the one set before,
                // while token keeps its value whichever body is chosen.
                EXPECT_EQ(fd->containing_oneof() == nullptr, outside) << fd->name();
                if (!outside) {
                    EXPECT_EQ(fd->type(), FieldDescriptor::TYPE_MESSAGE) << fd->name();
                }
            }
        }
    }
    // For the pencil messages the loop above is skipped, so one member and one ordinary field of
    // Pencil are checked by name: the drawing variant is part of the choice, and pencil_id can be
    // set next to either variant.
    EXPECT_EQ(kodec::Pencil::descriptor()->FindFieldByName("text_pencil")->containing_oneof()->name(),
              "pencil_of_one");
    EXPECT_EQ(kodec::Pencil::descriptor()->FindFieldByName("pencil_id")->containing_oneof(), nullptr);
}

} // namespace
