// Frames that web pages send through the client: what may go out, unchanged, and what is refused and reported.
#include "clientfixture.h"
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include "framecodec.h"
#include "logical.pb.h"
#include "msg_type.pb.h"

#include <QSignalSpy>

namespace {

// A page's request package, serialized.
std::string pagePackage(int type, const std::string &sender, const std::string &padding = {})
{
    kodec::RequestPackage package;
    kodec::CommunicationFrame *head = package.mutable_head_frame();
    // The cast takes a plain number, so the same helper builds allowed requests, refused ones and
    // even an answer type such as GET_GROUP_COMPETITION_CONFIG_RES.
    head->set_msg_type(kodec::MsgType(type));
    // The number carries the type, giving "page-1720" for an unpadded competition request, which
    // the first test looks for in the answer. Padding lengthens only this field and is how a
    // caller pushes a package over the compression threshold.
    head->set_msg_no("page-" + std::to_string(type) + padding);
    head->set_msg_from_user_id(sender);
    head->set_version(1);
    (*head->mutable_extended_fields())["window_id"] = "4711";
    kodec::RequestMessage body;
    body.set_token("tok-page");
    package.set_logical_frame(body.SerializeAsString());
    return package.SerializeAsString();
}

// A page's request as the page builds it: the frame without its length field.
QByteArray pageFrame(int type, const std::string &sender, const std::string &padding = {})
{
    const std::string serialized = pagePackage(type, sender, padding);
    FrameCodec codec;
    QByteArray frame;
    // EXPECT rather than ASSERT, because a fatal assertion can only return from a void function
    // and this one returns the frame.
    EXPECT_TRUE(codec.packageFrame(serialized.data(), int(serialized.size()), &frame));
    return frame.mid(FrameCodec::kLengthFieldSize);
}

// An allowed request's gzip member followed by a second member of a refused type whose
// inflated size is the same, so that the body's last four bytes still name the size of
// the first. A reader that takes concatenated members (as gzip readers commonly do) sees
// both packages merged, and the refused type wins.
QByteArray twoMemberFrame()
{
    const std::string allowed = pagePackage(kodec::GET_GROUP_COMPETITION_CONFIG_REQ, "", std::string(80, 'x'));
    const std::string refused = pagePackage(kodec::READY_TO_START_CLASS_REQ, "", std::string(80, 'x'));
    // The type is in the package twice, as a varint and as decimal digits in the message number.
    // The sizes match only while both types have equally long forms, and without that the trailing
    // size would no longer fit both members.
    EXPECT_EQ(allowed.size(), refused.size());
    FrameCodec codec;
    QByteArray body(FrameCodec::kHeaderSize, '\0');
    // Byte 0 says gzip-compressed package. As in pageFrame there is no length field, so the header
    // comes first.
    body[0] = char(FrameCodec::headerByte(FrameCodec::KindPackage, true));
    EXPECT_TRUE(codec.compress(allowed.data(), allowed.size(), &body, body.size()));
    // The offset is the body's current size, so this member starts right where the first one
    // ended.
    EXPECT_TRUE(codec.compress(refused.data(), refused.size(), &body, body.size()));
    return body;
}

QString base64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// Keeps only the flags raised by the page request check and returns their error texts in report
// order, so tests can compare whole lists and notice an extra, absent or misplaced refusal.
QStringList refusals(const QList<QJsonObject> &flags)
{
    QStringList out;
    for (const QJsonObject &r : reportlog::withFunction(flags, QStringLiteral("WireLink::checkSocketProxyRequest")))
        out << text(content(r), "error");
    return out;
}

} // namespace

using ClientWebPage = ClientTest;

TEST_F(ClientWebPage, AnAllowedRequestGoesOutUnchangedAndItsAnswerComesBackToThePage)
{
    joinRoom();
    // The spy records only what is emitted after its construction, so it has to exist before the
    // requests go out.
    QSignalSpy answers(link, &WireLink::sigSocketProxyResOrBoardcast);
    // The two requests also cover both accepted senders: the signed-in user's id here, an empty
    // one in the large request.
    const QByteArray small = pageFrame(kodec::GET_GROUP_COMPETITION_CONFIG_REQ, "1001");
    const QByteArray large = pageFrame(kodec::GET_GROUP_COMPETITION_CONFIG_REQ, "", std::string(120, 'x'));
    ASSERT_EQ(small.at(0), char(0x00));
    ASSERT_EQ(large.at(0), char(0x80)) << "a large page request travels compressed";
    emit link->sigSocketProxyRequest(base64(small));
    emit link->sigSocketProxyRequest(base64(large));

    const QJsonArray sent = waitRequests(kodec::GET_GROUP_COMPETITION_CONFIG_REQ, 2);
    ASSERT_EQ(sent.size(), 2);
    // Rebuilds what should be on the wire: a big-endian length that counts header and body but not
    // itself, then the page's bytes. A 60-byte page frame gets 00 00 00 3C in front.
    const auto withLength = [](const QByteArray &frame) {
        const quint32 n = quint32(frame.size());
        QByteArray out;
        out.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
        return QString::fromLatin1((out + frame).toHex());
    };
    // Comparing the hex of whole frames means a package that was parsed and serialized again with
    // any difference would fail here.
    EXPECT_EQ(text(sent.at(0).toObject(), "hex"), withLength(small));
    EXPECT_EQ(text(sent.at(1).toObject(), "hex"), withLength(large));
    EXPECT_TRUE(refusals(reports(QStringLiteral("FLAG"))).isEmpty());

    // The service answers a page's request with its window id: back to the page, unparsed.
    ASSERT_TRUE(testsupport::waitUntil([&] { return answers.count() == 2; }));
    FrameCodec codec;
    QStringList numbers;
    // Each emission carries the window id, the message type and the Base64 frame. That frame has
    // no length field either: the header byte is at 0 and the body starts at 2, hence the size
    // check before decoding.
    for (const QList<QVariant> &args : answers) {
        EXPECT_EQ(args.at(0).toString(), QStringLiteral("4711"));
        EXPECT_EQ(int(args.at(1).value<kodec::MsgType>()), int(kodec::GET_GROUP_COMPETITION_CONFIG_RES));
        const QByteArray frame = QByteArray::fromBase64(args.at(2).toString().toLatin1());
        ASSERT_GE(frame.size(), 2);
        FrameCodec::Decoded answer = codec.decode(quint8(frame.at(0)), frame.constData() + 2, frame.size() - 2);
        ASSERT_EQ(answer.status, FrameCodec::Decoded::Status::Package);
        EXPECT_EQ(answer.package->head_frame().extended_fields().at("window_id"), "4711");
        numbers << QString::fromStdString(answer.package->head_frame().msg_no());
    }
    // The large answer came compressed, as it travelled.
    EXPECT_EQ(numbers.first(), QStringLiteral("page-1720"));
    EXPECT_EQ(QByteArray::fromBase64(answers.at(1).at(2).toString().toLatin1()).at(0), char(0x80));
}

// Each case differs from an acceptable request in one respect where possible: the grant comes from
// the right user, so only its type can be at fault, and the foreign sender uses an allowed type,
// so only the sender can.
TEST_F(ClientWebPage, AnythingElseIsRefusedAndReportedAndNeverSent)
{
    joinRoom();
    // Taken after joining, so the joining traffic stays out of the event queries below.
    const int since = service.nextSeq();
    // With an empty sender and no padding the package travels plain. Setting the gzip bit then
    // announces a member that is not there.
    QByteArray badGzip = pageFrame(kodec::GET_GROUP_COMPETITION_CONFIG_REQ, "");
    badGzip[0] = char(0x80);
    // The body remains a valid request package; only the kind in the header, 1 for a command,
    // makes it unacceptable.
    QByteArray command = pageFrame(kodec::GET_GROUP_COMPETITION_CONFIG_REQ, "");
    command[0] = char(0x10);
    const struct {
        const char *what;
        QByteArray frame;
        const char *reason;
    } cases[] = {
        {"chat", pageFrame(kodec::CHAT_REQ, ""), "message type not allowed for web pages"},
        {"join", pageFrame(kodec::JOIN_ROOM_REQ, ""), "message type not allowed for web pages"},
        {"live status", pageFrame(kodec::LIVE_STATUS_CHANGE_REQ, ""), "message type not allowed for web pages"},
        {"grant", pageFrame(kodec::GRANT_PRIVILEGE_REQ, "1001"), "message type not allowed for web pages"},
        {"an answer type", pageFrame(kodec::GET_GROUP_COMPETITION_CONFIG_RES, ""), "message type not allowed for web pages"},
        {"another sender", pageFrame(kodec::GET_GROUP_COMPETITION_CONFIG_REQ, "2002"), "sender is not the signed-in user"},
        {"garbage", QByteArray::fromHex("0000ffffffffff"), "not a request package"},
        {"a command frame", command, "not a request package"},
        {"one byte", QByteArray(1, '\0'), "frame too short"},
        {"false gzip flag", badGzip, "body cannot be inflated"},
        {"a second gzip member", twoMemberFrame(), "body cannot be inflated"},
    };
    QStringList expected;
    for (const auto &c : cases) {
        emit link->sigSocketProxyRequest(base64(c.frame));
        expected << QString::fromLatin1(c.reason);
    }
    // Not even valid Base64 of anything.
    emit link->sigSocketProxyRequest(QStringLiteral("!!!"));
    // Same reason as for the single byte: the text has no Base64 characters, so no header can come
    // out of it.
    expected << QStringLiteral("frame too short");
    // An allowed request sent last. Once the server has it, anything let through earlier would
    // have been recorded too, so the count of one below needs no extra delay.
    emit link->sigSocketProxyRequest(base64(pageFrame(kodec::COURSEWARE_CONFIG_REQ, "1001"))); // the end mark
    ASSERT_EQ(waitRequests(kodec::COURSEWARE_CONFIG_REQ, 1, since).size(), 1);

    const QJsonArray all = service.events({{QStringLiteral("event"), QStringLiteral("request")}}, since);
    EXPECT_EQ(all.size(), 1) << "only the allowed one reached the server";
    EXPECT_TRUE(service.events({{QStringLiteral("event"), QStringLiteral("bad_frame")}}, since).isEmpty());
    EXPECT_EQ(refusals(reports(QStringLiteral("FLAG"))), expected);
    const QList<QJsonObject> flags =
        reportlog::withFunction(reports(QStringLiteral("FLAG")), QStringLiteral("WireLink::checkSocketProxyRequest"));
    // Stops the test before first() is called on an empty list.
    ASSERT_FALSE(flags.isEmpty());
    EXPECT_EQ(content(flags.first()).value(QStringLiteral("msgType")).toInt(), int(kodec::CHAT_REQ));
}

TEST_F(ClientWebPage, PagesPassTheSameGateAsTheClient)
{
    // Type and sender are acceptable, so only the state of the connection can cause the two
    // refusals.
    const QString request = base64(pageFrame(kodec::GET_GROUP_COMPETITION_CONFIG_REQ, ""));
    emit link->sigSocketProxyRequest(request);
    joinRoom();
    QSignalSpy kicked(link, &WireLink::kickByServer);
    service.call(QStringLiteral("kick"), {{QStringLiteral("user_id"), QStringLiteral("1001")},
                                          {QStringLiteral("reason"), QStringLiteral("signed in elsewhere")}});
    // The second attempt must wait until the client itself has learnt of the kick; otherwise the
    // request could still go out as from a joined user.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !kicked.isEmpty(); }, 5000));
    emit link->sigSocketProxyRequest(request);
    EXPECT_EQ(refusals(reports(QStringLiteral("FLAG"))),
              (QStringList{QStringLiteral("room not joined"), QStringLiteral("kicked by the server")}));
    EXPECT_TRUE(requests(kodec::GET_GROUP_COMPETITION_CONFIG_REQ).isEmpty());
}
