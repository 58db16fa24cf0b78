// Messages of the kodec schema on the wire: exact bytes, open enums and oneof behaviour.
#include <gtest/gtest.h>

#include <string>

#include "kodec.pb.h"
#include "logical.pb.h"
#include "msg_type.pb.h"
#include "wirebytes.h"

using wirebytes::fromHex;
using wirebytes::toHex;

namespace {

// 2023-02-24 as a Julian day number, the value every command and free frame carries in ct.
constexpr long long kJulianDay = 2460000; // varint E0 92 96 01

// Gives the serialised bytes as the spaced upper-case hex the expectations are written in. A
// comparison therefore covers field order and absent fields too: an extra, missing or reordered
// field changes the string.
template <typename Message>
std::string wire(const Message &m)
{
    std::string out;
    EXPECT_TRUE(m.SerializeToString(&out));
    return toHex(out);
}

// Message appears only in the return type, so callers must name it, as in parsed<kodec::Cmd>(...).
// The check is an EXPECT because gtest's ASSERT macros need a function returning void; after a
// failed parse the caller goes on with whatever m holds.
template <typename Message>
Message parsed(const std::string &hex)
{
    Message m;
    EXPECT_TRUE(m.ParseFromString(fromHex(hex))) << hex;
    return m;
}

// ---------------------------------------------------------------------------------------------
// Connection-level frames

TEST(WireBytes, LaserPenFreeCarriesEightLittleEndianBytes)
{
    kodec::Free laser;
    laser.set_tp(kodec::Free_Type_LASERPEN);
    // The varint holds seven bits per byte, lowest group first: 0x60 + (0x12 << 7) + (0x16 << 14)
    // + (1 << 21) = 96 + 2304 + 360448 + 2097152 = 2460000.
    laser.set_ct(kJulianDay);
    laser.set_d(fromHex("01 00 00 00 FF FF FF FF")); // x 1, y -1
    // 08 tp=1 | 10 ct | 1A len 8 d
    EXPECT_EQ(wire(laser), "08 01 10 E0 92 96 01 1A 08 01 00 00 00 FF FF FF FF");
}

TEST(WireBytes, PingCarriesASerialisedPingInD)
{
    kodec::Cmd_Ping ping;
    ping.set_groupid("3");
    kodec::Cmd cmd;
    cmd.set_tp(kodec::Cmd_Type_PING);
    cmd.set_ct(kJulianDay);
    // d is a bytes field, so the inner message has to be serialised by hand first. Its three bytes
    // 0A 01 33 (field 1, length 1, "3") follow the tag and length 1A 03.
    cmd.set_d(ping.SerializeAsString());
    EXPECT_EQ(wire(cmd), "08 02 10 E0 92 96 01 1A 03 0A 01 33");

    // No group: the Ping serialises to nothing and d stays off the wire.
    cmd.set_d(kodec::Cmd_Ping().SerializeAsString());
    EXPECT_EQ(wire(cmd), "08 02 10 E0 92 96 01");

    kodec::Cmd leave;
    leave.set_tp(kodec::Cmd_Type_LEAVEROOM);
    leave.set_ct(kJulianDay);
    EXPECT_EQ(wire(leave), "08 05 10 E0 92 96 01");
}

TEST(WireBytes, PongAndKickFromTheServer)
{
    // Cmd{tp PONG, d = Pong{userSize 2^32 + 5}}
    const auto pong = parsed<kodec::Cmd>("08 03 1A 06 08 85 80 80 80 10");
    // The userSize varint 85 80 80 80 10 is 5 + (0x10 << 28), one more bit than 32-bit storage
    // could hold. A field narrowed to 32 bits would read back as 5.
    EXPECT_EQ(pong.tp(), kodec::Cmd_Type_PONG);
    kodec::Cmd_Pong size;
    ASSERT_TRUE(size.ParseFromString(pong.d()));
    EXPECT_EQ(size.usersize(), (1LL << 32) + 5);

    // Cmd{tp KICK, d = Kick{userId "u1", reason "r"}}
    const auto kick = parsed<kodec::Cmd>("08 04 1A 07 0A 02 75 31 12 01 72");
    kodec::Cmd_Kick who;
    ASSERT_TRUE(who.ParseFromString(kick.d()));
    EXPECT_EQ(who.userid(), "u1");
    EXPECT_EQ(who.reason(), "r");
}

// ---------------------------------------------------------------------------------------------
// Request bodies

TEST(WireBytes, SelectedEmptyMemberTravelsAsTagAndZeroLength)
{
    // A captureless lambda converts to the plain function pointer in select. Calling a mutable_
    // accessor is enough to choose the oneof member, even though nothing is set inside it.
    struct Case { const char *what; void (*select)(kodec::RequestMessage &); const char *bytes; };
    const Case cases[] = {
        {"token only", [](kodec::RequestMessage &) {}, "0A 02 74 6B"},
        {"get_tenctent_config (96)", [](kodec::RequestMessage &m) { m.mutable_get_tenctent_config(); },
         "0A 02 74 6B 82 06 00"},
        {"get_forbid_chat_no_feel_user_list (94)",
         [](kodec::RequestMessage &m) { m.mutable_get_forbid_chat_no_feel_user_list(); }, "0A 02 74 6B F2 05 00"},
        {"query_media_device_status_req (122)",
         [](kodec::RequestMessage &m) { m.mutable_query_media_device_status_req(); }, "0A 02 74 6B D2 07 00"},
        {"check_courseware_exercise_status_req (169)",
         [](kodec::RequestMessage &m) { m.mutable_check_courseware_exercise_status_req(); }, "0A 02 74 6B CA 0A 00"},
    };
    // The tag is the varint of (field << 3) | 2. For field 96 that is 770, written 82 06; for
    // field 169 it is 1354, written CA 0A. The closing 00 is the length of the empty member, and
    // without these bytes the receiver could not tell which request was meant.
    for (const Case &c : cases) {
        kodec::RequestMessage m;
        m.set_token("tk");
        c.select(m);
        EXPECT_EQ(wire(m), c.bytes) << c.what;
    }
}

TEST(WireBytes, PickHandsUpUserWritesFieldsByNumberNotByArgument)
{
    kodec::RequestMessage m;
    m.set_token("tk");
    auto *pick = m.mutable_public_class_pick_hands_up_user_to_stage_req();
    // The setters run in the order stage, user, teacher, while the output follows the field
    // numbers. The length 0B is 4 bytes for user_id, 3 for channel_teacher_id and 4 for stage_id.
    pick->set_stage_id("s1");
    pick->set_user_id("u7");
    pick->set_channel_teacher_id(1234);
    // DA 06 = field 107, then user_id (1), channel_teacher_id (2) = D2 09, stage_id (3)
    EXPECT_EQ(wire(m), "0A 02 74 6B DA 06 0B 0A 02 75 37 10 D2 09 1A 02 73 31");
}

TEST(WireBytes, LiveStatusChangeStartsAtFieldTwo)
{
    kodec::RequestMessage m;
    // Both calls reach the same submessage, since mutable_ creates it once and then returns the
    // existing one. With no token set, the output opens directly with 62, the tag of field 12;
    // inside it, 10 04 is the status in field 2 and 18 01 the source type in field 3.
    m.mutable_live_status_change()->set_status(kodec::LIVE_STATUS_STOP);
    m.mutable_live_status_change()->set_video_source_type(kodec::VIDEO_SOURCE_PPT);
    EXPECT_EQ(wire(m), "62 04 10 04 18 01");
}

TEST(WireBytes, PencilStrokeWithColourNegativePointAndInnerIndex)
{
    kodec::RequestMessage m;
    kodec::Pencil *p = m.mutable_pencil();
    p->set_page_num(3);
    p->set_ppt_id("p1");
    p->set_type(3);
    // The colour is a bytes field, so its four bytes go out unchanged after 22 04 and no byte
    // order is applied to them.
    p->set_color(fromHex("FF 00 00 80"));
    p->set_width(1496);
    p->set_height(840);
    // Set before the shape but written after it, because field 11 (tag 58) sorts behind field 8
    // (tag 42). With its tag it takes 11 of the pencil's 50 (hex 32) bytes.
    p->set_inner_index(-1);
    auto *shape = p->mutable_shape_pencil();
    shape->set_line_width(2);
    kodec::Point *pt = shape->add_points();
    pt->set_x(10);
    pt->set_y(-10);
    // int32 -10 and -1 are ten-byte varints (sign-extended, not zigzag).
    EXPECT_EQ(wire(m),
              "82 01 32 08 03 12 02 70 31 18 03 22 04 FF 00 00 80 28 D8 0B 30 C8 06 "
              "42 11 08 02 12 0D 08 0A 10 F6 FF FF FF FF FF FF FF FF 01 "
              "58 FF FF FF FF FF FF FF FF FF 01");
}

// ---------------------------------------------------------------------------------------------
// Packages

TEST(WireBytes, RequestPackageCarriesTheBodyAsBytes)
{
    kodec::RequestMessage body;
    body.set_token("tk");
    body.mutable_chat()->set_chat_id(7);
    body.mutable_chat()->set_content("hi");

    kodec::RequestPackage pkg;
    kodec::CommunicationFrame *head = pkg.mutable_head_frame();
    head->set_msg_type(kodec::CHAT_REQ);
    head->set_msg_no("n1");
    head->set_msg_from_user_id("u1");
    // A zero in a plain field equals the default and is not written, which is why the expected
    // head goes straight from 1A 02 75 31 to version's 30 01. A receiver cannot tell it from a
    // field that was not set.
    head->set_device_type(0);
    head->set_version(1);
    // The value is 0x7F000001, whose varint is 81 80 80 F8 07: 1 + (0x78 << 21) + (7 << 28).
    head->set_ip((127u << 24) | 1u); // 127.0.0.1, first octet most significant
    pkg.set_logical_frame(body.SerializeAsString());
    EXPECT_EQ(wire(pkg),
              "0A 12 08 5A 12 02 6E 31 1A 02 75 31 30 01 48 81 80 80 F8 07 "
              "12 0C 0A 02 74 6B 52 06 08 07 12 02 68 69");

    // What a server does with it: parse the package, then the body from its bytes.
    const auto back = parsed<kodec::RequestPackage>(wire(pkg));
    kodec::RequestMessage req;
    // The request side needs this second parse because logical_frame is bytes there. A package can
    // thus parse well while its body does not, so both results have to be checked.
    ASSERT_TRUE(req.ParseFromString(back.logical_frame()));
    EXPECT_EQ(req.msg_req_case(), kodec::RequestMessage::kChat);
    EXPECT_EQ(req.chat().content(), "hi");
}

TEST(WireBytes, ResponsePackageCarriesTheBodyParsed)
{
    // head_frame{msg_type 11, extended_fields{"window_id": "w1"}}, no result_frame,
    // logical_frame{join_room{token "t"}}
    const auto pkg = parsed<kodec::ResponsePackage>(
        "0A 13 08 0B 5A 0F 0A 09 77 69 6E 64 6F 77 5F 69 64 12 02 77 31 1A 05 0A 03 0A 01 74");
    EXPECT_EQ(pkg.head_frame().msg_type(), kodec::JOIN_ROOM_RES);
    // at() on a protobuf map aborts the process when the key is missing, so this has to be an
    // ASSERT that leaves the test first.
    ASSERT_EQ(pkg.head_frame().extended_fields().count("window_id"), 1u);
    EXPECT_EQ(pkg.head_frame().extended_fields().at("window_id"), "w1");
    EXPECT_FALSE(pkg.has_result_frame());
    EXPECT_EQ(pkg.result_frame().code(), 0u); // an absent result reads as success
    EXPECT_EQ(pkg.result_frame().msg(), "");
    EXPECT_EQ(pkg.logical_frame().msg_resp_case(), kodec::ResponseMessage::kJoinRoom);
    EXPECT_EQ(pkg.logical_frame().join_room().token(), "t");

    const auto failed = parsed<kodec::ResponsePackage>("0A 02 08 0B 12 07 08 05 12 03 62 61 64");
    EXPECT_EQ(failed.result_frame().code(), 5u);
    EXPECT_EQ(failed.result_frame().msg(), "bad");
    // With no field 3 in the bytes, logical_frame() returns the default instance. Reading the case
    // from it is valid and yields MSG_RESP_NOT_SET, so a failed answer needs no presence check
    // first.
    EXPECT_EQ(failed.logical_frame().msg_resp_case(), kodec::ResponseMessage::MSG_RESP_NOT_SET);
}

// ---------------------------------------------------------------------------------------------
// Open enums and oneofs

TEST(OpenEnums, UnknownNumbersSurviveARoundTrip)
{
    struct Case { const char *what; const char *bytes; };
    const Case cases[] = {
        {"ResponsePackage.head_frame.msg_type 1999", "0A 03 08 CF 0F"},
        {"ResponsePackage.head_frame.join_type 7", "0A 02 40 07"},
    };
    for (const Case &c : cases) {
        const auto pkg = parsed<kodec::ResponsePackage>(c.bytes);
        EXPECT_EQ(wire(pkg), c.bytes) << c.what;
    }
    const auto pkg = parsed<kodec::ResponsePackage>("0A 03 08 CF 0F");
    // The round trip alone would also pass if the number had been put aside among the unknown
    // fields. Reading 1999 (CF 0F, 0x4F + (15 << 7)) from the accessor shows that it stays in the
    // field, so a switch over msg_type must cope with unnamed values.
    EXPECT_EQ(static_cast<int>(pkg.head_frame().msg_type()), 1999);
    EXPECT_FALSE(kodec::MsgType_IsValid(1999));

    const auto cmd = parsed<kodec::Cmd>("08 09");
    EXPECT_EQ(static_cast<int>(cmd.tp()), 9);
    EXPECT_EQ(wire(cmd), "08 09");

    // Set from code, an unnamed value goes out as its number too.
    kodec::CommunicationFrame head;
    head.set_msg_type(static_cast<kodec::MsgType>(1999));
    EXPECT_EQ(wire(head), "08 CF 0F");
}

TEST(Oneofs, SelectingAnotherMemberReplacesTheFirst)
{
    kodec::RequestMessage m;
    m.set_token("tk");
    m.mutable_join_room()->set_nickname("n");
    ASSERT_EQ(m.msg_req_case(), kodec::RequestMessage::kJoinRoom);
    // Selecting chat destroys the join_room submessage together with its nickname, so a pointer
    // kept from mutable_join_room() would dangle from here on.
    m.mutable_chat()->set_content("hi");
    EXPECT_EQ(m.msg_req_case(), kodec::RequestMessage::kChat);
    EXPECT_FALSE(m.has_join_room());
    EXPECT_EQ(m.join_room().nickname(), ""); // reads as the default again
    EXPECT_EQ(m.token(), "tk");              // outside the oneof, untouched
    EXPECT_EQ(wire(m), "0A 02 74 6B 52 04 12 02 68 69");

    kodec::Pencil p;
    p.mutable_text_pencil()->set_content("x");
    p.mutable_shape_pencil()->set_line_width(3);
    EXPECT_EQ(p.pencil_of_one_case(), kodec::Pencil::kShapePencil);
    EXPECT_FALSE(p.has_text_pencil());
    EXPECT_EQ(wire(p), "42 02 08 03");

    // On the wire the last member read wins.
    const auto both = parsed<kodec::BoardPencil>("32 03 12 01 78 3A 02 08 03");
    EXPECT_EQ(both.pencil_of_one_case(), kodec::BoardPencil::kShapePencil);
    EXPECT_EQ(both.shape_pencil().line_width(), 3u);

    // Clears the oneof's current member, chat, and leaves the token, which is why four bytes
    // remain.
    m.clear_msg_req();
    EXPECT_EQ(m.msg_req_case(), kodec::RequestMessage::MSG_REQ_NOT_SET);
    EXPECT_EQ(wire(m), "0A 02 74 6B");
}

} // namespace
