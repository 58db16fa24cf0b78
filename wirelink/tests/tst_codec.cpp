// The frame codec and the stream cutter: exact frame bytes, gzip members, inflate limits, split and joined reads.
#include "framecodec.h"
#include "framereader.h"
#include "wirebytes.h"
#include "wirenames.h"

#include "kodec.pb.h"
#include "logical.pb.h"

#include <libdeflate.h>

#include <QByteArray>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using wirebytes::fromHex;
using wirebytes::toHex;

namespace {

// Copies by size, not up to a terminator, so the zero bytes that frames are full of survive.
std::string str(const QByteArray &bytes)
{
    return bytes.toStdString();
}

QByteArray qba(const std::string &bytes)
{
    return QByteArray::fromStdString(bytes);
}

// A request package that serializes to exactly `size` bytes.
kodec::RequestPackage packageOfSize(size_t size)
{
    kodec::RequestPackage package;
    package.mutable_head_frame()->set_msg_type(kodec::CHAT_REQ);
    package.mutable_head_frame()->set_msg_no("{0b7f3c4e-0000-4000-8000-000000000000}");
    // Grows the payload until the whole package is large enough, since tags and length prefixes
    // count towards the size as well.
    std::string body;
    while (true) {
        package.set_logical_frame(body);
        if (package.ByteSizeLong() >= size)
            break;
        body.push_back(char('a' + body.size() % 26));
    }
    // The size does not always grow by one: when a length passes 127 its prefix takes a second
    // byte and the total jumps by two. A target skipped that way, or one below the bare head,
    // fails here.
    EXPECT_EQ(package.ByteSizeLong(), size);
    return package;
}

// Reads through unsigned char because a plain char of 0x80 or more could be sign-extended and
// spoil the higher bytes. The bytes 42 00 00 00 give 66. Four bytes must be available from the
// given position.
quint32 le32(const std::string &bytes, size_t at)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data() + at);
    return quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
}

// The inverse of le32, used to falsify the size in a gzip trailer: 1001 is stored as E9 03 00 00.
void setLe32(std::string *bytes, size_t at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        (*bytes)[at + i] = char((value >> (8 * i)) & 0xFF);
}

std::string gzipOf(FrameCodec &codec, const std::string &data)
{
    QByteArray out;
    EXPECT_TRUE(codec.compress(data.data(), data.size(), &out));
    return str(out);
}

std::string cmdBytes(kodec::Cmd_Type type, const std::string &d)
{
    kodec::Cmd cmd;
    cmd.set_tp(type);
    cmd.set_d(d);
    return cmd.SerializeAsString();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Writing

TEST(CodecWrite, PackageOf65BytesTravelsPlain)
{
    FrameCodec codec;
    // The largest package that is still sent plain. The length is 65 plus the two header bytes, 67
    // or 0x43; the four length bytes do not count themselves.
    const kodec::RequestPackage package = packageOfSize(65);
    QByteArray frame;
    ASSERT_TRUE(codec.packageFrame(package, &frame));
    EXPECT_EQ(toHex(str(frame.left(6))), "00 00 00 43 00 00"); // length 67
    EXPECT_EQ(str(frame.mid(6)), package.SerializeAsString());
}

// One byte more than the test above, which pins the threshold from both sides.
TEST(CodecWrite, PackageOf66BytesTravelsAsOneGzipMember)
{
    FrameCodec codec;
    const kodec::RequestPackage package = packageOfSize(66);
    const std::string serialized = package.SerializeAsString();
    QByteArray frame;
    ASSERT_TRUE(codec.packageFrame(package, &frame));

    const std::string bytes = str(frame);
    // Six bytes are the length field and header; eighteen are the smallest gzip wrapping, a
    // 10-byte header and an 8-byte trailer. The offsets used below rely on this.
    ASSERT_GT(bytes.size(), 6u + 18u);
    const std::string member = bytes.substr(6);
    // Each byte goes through quint8 before it is widened, so that values from 0x80 up do not turn
    // negative.
    const quint32 length = (quint32(quint8(bytes[0])) << 24) | (quint32(quint8(bytes[1])) << 16)
                           | (quint32(quint8(bytes[2])) << 8) | quint32(quint8(bytes[3]));
    EXPECT_EQ(length, member.size() + 2);
    EXPECT_EQ(toHex(bytes.substr(4, 2)), "80 00");

    // Magic, deflate, no flags (no name, comment, extra field or header CRC), no time,
    // no extra flags at level 6, OS unknown.
    EXPECT_EQ(toHex(member.substr(0, 10)), "1F 8B 08 00 00 00 00 00 00 FF");
    // Trailer: CRC-32 and size of the input, little-endian.
    EXPECT_EQ(le32(member, member.size() - 8), libdeflate_crc32(0, serialized.data(), serialized.size()));
    EXPECT_EQ(le32(member, member.size() - 4), 66u);

    QByteArray inflated;
    ASSERT_EQ(codec.decompress(member.data(), member.size(), &inflated), FrameCodec::InflateResult::Ok);
    EXPECT_EQ(str(inflated), serialized);
}

TEST(CodecWrite, CommandsAndFreeFramesAreNeverCompressed)
{
    kodec::Cmd cmd;
    cmd.set_tp(kodec::Cmd_Type_PING);
    cmd.set_ct(2460000);
    cmd.set_d(std::string(200, 'x')); // far above the package threshold
    const QByteArray cmdFrame = FrameCodec::cmdFrame(cmd);
    // Kind 1 sits in bits 4 to 6 and the top bit, the gzip flag, stays clear in spite of the
    // 200-byte payload.
    EXPECT_EQ(toHex(str(cmdFrame.mid(4, 2))), "10 00");
    EXPECT_EQ(cmdFrame.size(), int(cmd.ByteSizeLong()) + 6);
    EXPECT_EQ(str(cmdFrame.mid(6)), cmd.SerializeAsString());

    kodec::Free laser;
    laser.set_tp(kodec::Free_Type_LASERPEN);
    laser.set_ct(2460000);
    laser.set_d(fromHex("01 00 00 00 FF FF FF FF"));
    // The length 0x13 is 19: two header bytes and 17 of message, made up of 2 for the type, 5 for
    // the time and 10 for the data. The time 2460000 is the varint E0 92 96 01.
    EXPECT_EQ(toHex(str(FrameCodec::freeFrame(laser))),
              "00 00 00 13 30 00 08 01 10 E0 92 96 01 1A 08 01 00 00 00 FF FF FF FF");
}

// A message with no field set serializes to zero bytes, so only the header is counted. Two is also
// the smallest length that FrameReader accepts.
TEST(CodecWrite, EmptyPackageIsALengthTwoFrame)
{
    FrameCodec codec;
    QByteArray frame;
    ASSERT_TRUE(codec.packageFrame(kodec::RequestPackage(), &frame));
    EXPECT_EQ(toHex(str(frame)), "00 00 00 02 00 00");
}

TEST(CodecWrite, CompressionRoundTripsEverySize)
{
    FrameCodec codec;
    // The constant seed gives the same data on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (size_t size : {size_t(0), size_t(1), size_t(100), size_t(10 * 1024), size_t(1024 * 1024)}) {
        std::string data(size, '\0');
        for (char &c : data)
            c = char(random() % 16); // compressible, but not trivially
        const std::string member = gzipOf(codec, data);
        QByteArray inflated;
        ASSERT_EQ(codec.decompress(member.data(), member.size(), &inflated), FrameCodec::InflateResult::Ok)
            << size;
        EXPECT_EQ(str(inflated), data) << size;
    }
}

// ---------------------------------------------------------------------------------------------
// Inflating

TEST(CodecInflate, LimitIsThreeMebibytesByTheTrailer)
{
    FrameCodec codec;
    // A run of a single letter compresses to very little, so the limit is shown to concern the
    // inflated size and not the size of the member.
    const std::string atLimit(FrameCodec::kMaxInflatedSize, 'z');
    std::string member = gzipOf(codec, atLimit);
    QByteArray inflated;
    EXPECT_EQ(codec.decompress(member.data(), member.size(), &inflated), FrameCodec::InflateResult::Ok);
    EXPECT_EQ(inflated.size(), int(FrameCodec::kMaxInflatedSize));

    // One byte more announced is refused before anything is inflated.
    setLe32(&member, member.size() - 4, FrameCodec::kMaxInflatedSize + 1);
    EXPECT_EQ(codec.decompress(member.data(), member.size(), &inflated), FrameCodec::InflateResult::TooLarge);
    // The largest size a trailer can announce. A comparison in signed 32-bit arithmetic would take
    // it for -1 and let it pass.
    setLe32(&member, member.size() - 4, 0xFFFFFFFFu);
    EXPECT_EQ(codec.decompress(member.data(), member.size(), &inflated), FrameCodec::InflateResult::TooLarge);
}

TEST(CodecInflate, TrailerThatDoesNotTellTheTruthFails)
{
    FrameCodec codec;
    const std::string data(1000, 'q');
    const std::string member = gzipOf(codec, data);
    QByteArray inflated;
    // Starts at a value that none of the cases expects, so a code that was not written shows up in
    // the first one.
    int code = -1;

    struct Case
    {
        const char *name;
        quint32 announced;
        FrameCodec::InflateResult result;
        int code;
    };
    // The data is 1000 bytes long. Announcing 999 leaves the output a byte too small, and 1001
    // leaves it a byte unfilled. The codes are libdeflate's results: 1 bad data, 2 short output, 3
    // insufficient space.
    const Case cases[] = {
        {"one byte short", 999, FrameCodec::InflateResult::InsufficientSpace, 3},
        {"one byte long", 1001, FrameCodec::InflateResult::Failed, 2},
        {"empty", 0, FrameCodec::InflateResult::InsufficientSpace, 3},
    };
    for (const Case &c : cases) {
        std::string changed = member;
        setLe32(&changed, changed.size() - 4, c.announced);
        EXPECT_EQ(codec.decompress(changed.data(), changed.size(), &inflated, &code), c.result) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
    }

    std::string badCrc = member;
    // Eight bytes from the end is the first byte of the CRC. The announced size stays right, so
    // the checksum alone makes inflating fail.
    badCrc[badCrc.size() - 8] = char(badCrc[badCrc.size() - 8] ^ 0x01);
    EXPECT_EQ(codec.decompress(badCrc.data(), badCrc.size(), &inflated, &code), FrameCodec::InflateResult::Failed);
    EXPECT_EQ(code, 1);

    // The explicit length keeps the four zero bytes; built from the literal alone, the string
    // would end after "abcd".
    const std::string notGzip("abcd\0\0\0\0", 8); // a trailer announcing nothing, no member
    EXPECT_EQ(codec.decompress(notGzip.data(), notGzip.size(), &inflated, &code), FrameCodec::InflateResult::Failed);
    EXPECT_EQ(code, 1);

    // Three bytes cannot even hold the four-byte size, so this has a result of its own, apart from
    // a failed inflation.
    EXPECT_EQ(codec.decompress("abc", 3, &inflated, &code), FrameCodec::InflateResult::TooShort);
}

// ---------------------------------------------------------------------------------------------
// Cutting the stream

class CodecRead : public ::testing::Test
{
protected:
    // Every frame the reader hands out now, as bytes.
    std::vector<std::string> drain()
    {
        std::vector<std::string> frames;
        FrameReader::Frame frame;
        FrameReader::Status status;
        // Runs until the reader reports anything but Ready, which may be NeedMore or BadLength.
        // Each frame is copied into a string before the next call reuses the frame object.
        while ((status = reader.next(&frame)) == FrameReader::Status::Ready)
            frames.push_back(str(frame.bytes()));
        last = status;
        return frames;
    }

    FrameReader reader;
    // The status that ended the latest drain, for tests that need to know why no more frames came.
    FrameReader::Status last = FrameReader::Status::NeedMore;
};

TEST_F(CodecRead, TwoFramesInOneReadComeOutInOrder)
{
    const std::string a = str(FrameCodec::frame(0x00, QByteArray("first")));
    const std::string b = str(FrameCodec::frame(0x10, QByteArray("second")));
    reader.append(qba(a + b));
    EXPECT_EQ(drain(), (std::vector<std::string>{a, b}));
    EXPECT_EQ(last, FrameReader::Status::NeedMore);
    EXPECT_EQ(reader.pending(), 0);
}

TEST_F(CodecRead, FrameSplitAcrossThreeReadsComesOutOnceAfterTheLast)
{
    // This frame is 306 bytes: 4 of length, 2 of header and 300 of body. The reads below bring 3,
    // then 100, then the remaining 203 together with the first 5 of the next frame.
    const std::string a = str(FrameCodec::frame(0x00, QByteArray(300, 'p')));
    const std::string b = str(FrameCodec::frame(0x30, QByteArray("tail")));
    reader.append(qba(a.substr(0, 3))); // not even a whole length field
    EXPECT_TRUE(drain().empty());
    reader.append(qba(a.substr(3, 100)));
    EXPECT_TRUE(drain().empty());
    // Pending counts every byte held for the unfinished frame, its length field included.
    EXPECT_EQ(reader.pending(), 103);
    // The last piece of the first frame and the start of the next one in one read.
    reader.append(qba(a.substr(103) + b.substr(0, 5)));
    EXPECT_EQ(drain(), std::vector<std::string>{a});
    EXPECT_EQ(reader.pending(), 5);
    reader.append(qba(b.substr(5)));
    EXPECT_EQ(drain(), std::vector<std::string>{b});
}

TEST_F(CodecRead, ByteByByteDeliveryGivesTheSameFrames)
{
    std::string stream;
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i) {
        // Bodies grow from 0 to 28 bytes and the kinds run from 0 to 4, one of them unknown to the
        // decoder: cutting depends on the length alone.
        expected.push_back(str(FrameCodec::frame(quint8(i << 4), QByteArray(i * 7, char('a' + i)))));
        stream += expected.back();
    }
    std::vector<std::string> got;
    for (char c : stream) {
        reader.append(&c, 1);
        for (const std::string &f : drain())
            got.push_back(f);
    }
    EXPECT_EQ(got, expected);
}

// A read that is one whole frame is handed on as that array; a frame cut from a longer read
// is a copy of its bytes; a read that only refers to bytes it does not own is copied at once.
TEST_F(CodecRead, WholeFrameReadsTravelOnUncopied)
{
    const QByteArray one = FrameCodec::frame(0x00, QByteArray("alone"));
    reader.append(one);
    FrameReader::Frame frame;
    ASSERT_EQ(reader.next(&frame), FrameReader::Status::Ready);
    const QByteArray shared = reader.bytesOf(frame);
    // Equal data pointers prove that the array was shared; equal contents alone would also pass
    // for a copy.
    EXPECT_EQ(shared.constData(), one.constData());
    EXPECT_EQ(reader.next(&frame), FrameReader::Status::NeedMore);
    // Checked again after the reader has moved on, since the holder of the array must not depend
    // on the reader keeping it.
    EXPECT_EQ(shared, one);

    const QByteArray a = FrameCodec::frame(0x00, QByteArray("first"));
    const QByteArray b = FrameCodec::frame(0x10, QByteArray("second"));
    reader.append(a + b);
    ASSERT_EQ(reader.next(&frame), FrameReader::Status::Ready);
    const QByteArray cut = reader.bytesOf(frame);
    EXPECT_EQ(cut, a);
    ASSERT_EQ(reader.next(&frame), FrameReader::Status::Ready);
    EXPECT_EQ(reader.bytesOf(frame), b);
    EXPECT_EQ(reader.next(&frame), FrameReader::Status::NeedMore);
    EXPECT_EQ(cut, a); // still whole after its read was let go

    std::string owner = str(b);
    reader.append(QByteArray::fromRawData(owner.data(), 7)); // length field and a byte of body
    // Assigning the same number of characters overwrites the existing buffer in place, so a reader
    // that had kept the raw pointer would now find x's instead of a length.
    owner.assign(owner.size(), 'x');                          // what the raw array pointed at is gone
    reader.append(b.mid(7));
    ASSERT_EQ(reader.next(&frame), FrameReader::Status::Ready);
    EXPECT_EQ(reader.bytesOf(frame), b);
}

TEST_F(CodecRead, LengthsOutOfRangeBreakTheStreamAtOnce)
{
    struct Case
    {
        const char *hex;
        quint32 length;
    };
    // A length must cover at least the two header bytes, which rules out 0 and 1. In 32 bits,
    // 0xFFFFFFFF plus 4 would come out as 3 and look like a short frame. Rows with only four bytes
    // show that the refusal does not wait for a body.
    const Case bad[] = {
        {"00 00 00 00", 0},
        {"00 00 00 01 00", 1},
        {"01 00 00 01", FrameCodec::kMaxFrameLength + 1},
        {"FF FF FF FF", 0xFFFFFFFFu}, // length + 4 would wrap in 32 bits
        {"FF FF FF FE 00 00", 0xFFFFFFFEu},
    };
    for (const Case &c : bad) {
        FrameReader r;
        r.append(qba(fromHex(c.hex)));
        FrameReader::Frame frame;
        EXPECT_EQ(r.next(&frame), FrameReader::Status::BadLength) << c.hex;
        EXPECT_EQ(r.badLength(), c.length) << c.hex;
        // The bytes are dropped: after a bad length there is no telling where the next frame
        // begins.
        EXPECT_EQ(r.pending(), 0) << c.hex;
        // Nothing more is taken until the next connection starts afresh.
        r.append(FrameCodec::frame(0x00, QByteArray("ok")));
        EXPECT_EQ(r.next(&frame), FrameReader::Status::BadLength) << c.hex;
        // Only clear() ends the broken state; the good frame appended just before it was still
        // answered with BadLength.
        r.clear();
        r.append(FrameCodec::frame(0x00, QByteArray("ok")));
        EXPECT_EQ(r.next(&frame), FrameReader::Status::Ready) << c.hex;
    }
}

TEST_F(CodecRead, LengthsInRangeWaitForTheirBody)
{
    reader.append(qba(fromHex("01 00 00 00 00 00"))); // exactly the maximum
    FrameReader::Frame frame;
    EXPECT_EQ(reader.next(&frame), FrameReader::Status::NeedMore);
    EXPECT_EQ(reader.pending(), 6);

    FrameReader two;
    two.append(qba(fromHex("00 00 00 02 00 00")));
    ASSERT_EQ(two.next(&frame), FrameReader::Status::Ready);
    // The body excludes length field and header, while size counts the whole frame, so an empty
    // body still goes with a size of 6.
    EXPECT_EQ(frame.bodySize(), 0);
    EXPECT_EQ(frame.size, 6);
}

// ---------------------------------------------------------------------------------------------
// Decoding

TEST(CodecDecode, UnknownKindIsSkippedAndTheNextFrameStillHandled)
{
    FrameCodec codec;
    FrameReader reader;
    kodec::ResponsePackage answer;
    answer.mutable_head_frame()->set_msg_type(kodec::CHAT_BROADCAST);
    // The kind is in bits 4 to 6, so these two frames are of kinds 2 and 7, neither of which the
    // codec handles. The second also has no body at all.
    reader.append(FrameCodec::frame(0x20, QByteArray("whatever kind 2 holds")));
    reader.append(FrameCodec::frame(0x70, QByteArray()));
    reader.append(FrameCodec::frame(0x00, qba(answer.SerializeAsString())));

    std::vector<FrameCodec::Decoded::Status> statuses;
    int type = -1;
    FrameReader::Frame frame;
    while (reader.next(&frame) == FrameReader::Status::Ready) {
        FrameCodec::Decoded d = codec.decode(frame.header0, frame.body(), frame.bodySize());
        statuses.push_back(d.status);
        // Skipped frames carry no package, so the pointer is tested first and the type keeps its
        // -1 until the real answer arrives.
        if (d.package)
            type = d.package->head_frame().msg_type();
    }
    EXPECT_EQ(statuses, (std::vector<FrameCodec::Decoded::Status>{FrameCodec::Decoded::Status::Skipped,
                                                                   FrameCodec::Decoded::Status::Skipped,
                                                                   FrameCodec::Decoded::Status::Package}));
    EXPECT_EQ(type, kodec::CHAT_BROADCAST);
}

// Zero bytes are a valid protobuf message with all fields at their defaults, so this counts as a
// package and not as a parse failure.
TEST(CodecDecode, EmptyPackageBodyIsAPackageOfTypeZero)
{
    FrameCodec codec;
    FrameCodec::Decoded d = codec.decode(0x00, "", 0);
    ASSERT_EQ(d.status, FrameCodec::Decoded::Status::Package);
    EXPECT_EQ(d.package->head_frame().msg_type(), 0);
}

TEST(CodecDecode, HeaderLowBitsAndSecondByteAreIgnored)
{
    FrameCodec codec;
    const std::string body = cmdBytes(kodec::Cmd_Type_PONG, "");
    // 0x1F is kind 1 with all four low bits set. The second header byte is not even passed to
    // decode, so it cannot affect the result.
    FrameCodec::Decoded d = codec.decode(0x1F, body.data(), int(body.size()));
    ASSERT_EQ(d.status, FrameCodec::Decoded::Status::Cmd);
    EXPECT_EQ(d.cmd->tp(), kodec::Cmd_Type_PONG);
}

TEST(CodecDecode, CompressedCommandsAndFreeFramesAreInflatedFirst)
{
    FrameCodec codec;
    const std::string cmd = cmdBytes(kodec::Cmd_Type_KICK, "kick payload");
    const std::string cmdMember = gzipOf(codec, cmd);
    // 0x90 is the gzip flag 0x80 with kind 1, and 0xB0 below is the same flag with kind 3. The
    // client writes such frames plain but has to read them either way.
    FrameCodec::Decoded d = codec.decode(0x90, cmdMember.data(), int(cmdMember.size()));
    ASSERT_EQ(d.status, FrameCodec::Decoded::Status::Cmd);
    EXPECT_TRUE(d.compressed);
    EXPECT_EQ(d.cmd->tp(), kodec::Cmd_Type_KICK);
    EXPECT_EQ(d.cmd->d(), "kick payload");

    kodec::Free laser;
    laser.set_tp(kodec::Free_Type_LASERPEN);
    laser.set_d(fromHex("05 00 00 00 06 00 00 00"));
    const std::string freeMember = gzipOf(codec, laser.SerializeAsString());
    d = codec.decode(0xB0, freeMember.data(), int(freeMember.size()));
    ASSERT_EQ(d.status, FrameCodec::Decoded::Status::Free);
    EXPECT_EQ(d.free->d(), laser.d());
}

TEST(CodecDecode, BrokenBodiesAreReportedNotHandedOn)
{
    FrameCodec codec;
    // 0A opens a length-delimited field, and the varint after it claims 4294967295 bytes where
    // none follow.
    const std::string garbage = fromHex("0A FF FF FF FF 0F"); // a length far beyond the bytes
    EXPECT_EQ(codec.decode(0x00, garbage.data(), int(garbage.size())).status,
              FrameCodec::Decoded::Status::ParseFailed);
    EXPECT_EQ(codec.decode(0x30, garbage.data(), int(garbage.size())).status,
              FrameCodec::Decoded::Status::ParseFailed);
    // A command is taken whatever its parse gave.
    EXPECT_EQ(codec.decode(0x10, garbage.data(), int(garbage.size())).status, FrameCodec::Decoded::Status::Cmd);

    // Read as a trailer, the last four bytes FF FF FF 0F announce 268435455, far over the three
    // mebibytes, so the body is refused for its size before its missing gzip magic matters.
    FrameCodec::Decoded d = codec.decode(0x80, garbage.data(), int(garbage.size()));
    EXPECT_EQ(d.status, FrameCodec::Decoded::Status::InflateFailed);
    EXPECT_EQ(d.inflate, FrameCodec::InflateResult::TooLarge); // its last 4 bytes as a size
}

// ---------------------------------------------------------------------------------------------
// Names in the reports

TEST(CodecNames, ReportsNameTheTypesUpTo682AndNineteenLaterOnes)
{
    // Pins the number of entries, so that a row added or dropped shows even when its type is not
    // among the samples below.
    EXPECT_EQ(WireNames::msgTypeTableSize(), 204);
    const struct
    {
        int type;
        const char *name;
    } cases[] = {
        {0, "DEFAULT"},
        {10, "JOIN_ROOM_REQ"},
        {11, "JOIN_ROOM_RES"},
        {562, "ADD_BOARD_PENCIL_BORADCAST"},
        {640, "GET_MEDIA_CHANGE_HISTORY_REQ"}, // the older names of these two
        {641, "GET_MEDIA_CHANGE_HISTORY_RES"},
        {682, "NOTICE_QUERY_BROADCAST"},
        {690, ""}, // past the contiguous range
        {780, "JOIN_RTC_ROOM_REQ"},
        {1321, "GET_PPT_ANIMATION_CURRENT_STEP_RES"},
        {1880, ""},
        {5, ""}, // no such type
    };
    for (const auto &c : cases)
        EXPECT_EQ(WireNames::msgTypeName(c.type).toStdString(), c.name) << c.type;

    // Numbers without a name give an empty string, as with message types; 0 and 7 lie on either
    // side of the named commands sampled here.
    EXPECT_EQ(WireNames::cmdTypeName(0).toStdString(), "");
    EXPECT_EQ(WireNames::cmdTypeName(2).toStdString(), "Cmd_Type_PING");
    EXPECT_EQ(WireNames::cmdTypeName(5).toStdString(), "Cmd_Type_LEAVEROOM");
    EXPECT_EQ(WireNames::cmdTypeName(6).toStdString(), "Cmd_Type_CLOSED");
    EXPECT_EQ(WireNames::cmdTypeName(7).toStdString(), "");
}
