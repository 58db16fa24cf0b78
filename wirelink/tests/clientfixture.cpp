// The fixture of the client core's tests: the classroom service, the one WireLink of the process and its processors.
#include "clientfixture.h"
#include "fieldbytes.h"

#include <testsupport/reportlog.h>
#include <testsupport/roomclient.h>
#include <testsupport/waituntil.h>

#include "logical.pb.h"
#include "msg_type.pb.h"
#include "socketworker.h"

#include <mirrow/mirrow.h>

#include <QCoreApplication>
#include <QHash>

// Drives the process-wide WireLink against a classroom service started for each test, and compares
// what was sent, delivered and reported. Requests are read from the service's event log, incoming
// packages from `deliveries`, which the registered processors fill, and reports from the report
// log past `reportMark`. SetUp must come first, since it sets the link and the mark; joinRoom then
// puts the token into the shared room record, from which expectRequests rebuilds the expected
// bodies. TearDown undoes the registrations because the WireLink outlives the fixture.
QString WireLinkTestAccess::send(WireLink *link, int type, const std::string &msgNo, const std::string &from,
                                 const std::string &to)
{
    return link->_sendMessage(WireLink::newRequest(), kodec::MsgType(type), msgNo, from, to);
}

void ClientTest::SetUp()
{
    QString error;
    // A failed ASSERT returns at once, so `link` stays null, which is what TearDown tests.
    ASSERT_TRUE(service.start(&error)) << error.toStdString();
    link = roomclient::pointAt(service);
    reportMark = reportlog::mark();
}

void ClientTest::TearDown()
{
    if (!link) // the service did not start: the set-up stopped before anything was set
        return;
    // The link holds raw pointers to these processors, which die with the fixture; they have to be
    // taken out before that.
    for (const auto &p : processors)
        link->unregisterMsgResponseCall(p.get());
    link->registerLaserResponseCall(nullptr);
    roomclient::takeOff(link, service);
    WireLink::client_IP = 0;
}

JoinRoomInfo ClientTest::joinRoom(const std::function<void(JoinRoomInfo *)> &as)
{
    // Its own log, so that the tests' logs hold only what they registered for.
    QList<Delivery> joins;
    RecordingProcessor answers(QStringLiteral("join"), &joins);
    link->registerMsgResponseCall({kodec::JOIN_ROOM_RES}, &answers);
    JoinRoomInfo *room = Mirrow::getInstance()->m_pJoinRoomInfo;
    roomclient::fillTeacherRecord(room);
    // Runs after the teacher's values are filled in, so whatever `as` sets wins.
    if (as)
        as(room);
    link->joinRoom(room);
    // An EXPECT, not an ASSERT: after a timeout the function must still go on to unregister the
    // local processor.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !joins.isEmpty(); })) << "no join-room answer";
    link->unregisterMsgResponseCall(&answers);
    if (joins.isEmpty())
        return JoinRoomInfo();
    // A copy, since the delivery it comes from dies with `joins` on return.
    const JoinRoomInfo answer = *joins.last().as<JoinRoomInfo>();
    room->token = answer.token;
    room->groups = answer.groups;
    return answer;
}

bool ClientTest::isJoined() const
{
    return WireLinkTestAccess::worker(link)->isJoined();
}

RecordingProcessor *ClientTest::processor(const QString &name, const QVector<kodec::MsgType> &types)
{
    // The processors sit behind unique_ptr so that the addresses given to the link stay valid when
    // the vector grows.
    processors.push_back(std::make_unique<RecordingProcessor>(name, &deliveries));
    link->registerMsgResponseCall(types, processors.back().get());
    return processors.back().get();
}

bool ClientTest::waitForDeliveries(int type, int count, int timeoutMs)
{
    // Counts from the start of the test, not from this call: with one delivery already logged, a
    // count of 1 returns without waiting for a new one.
    return testsupport::waitUntil([&] { return deliveriesOf(type).size() >= count; }, timeoutMs);
}

QList<Delivery> ClientTest::deliveriesOf(int type) const
{
    QList<Delivery> out;
    for (const Delivery &d : deliveries) {
        if (d.type == type)
            out.append(d);
    }
    return out;
}

QJsonArray ClientTest::waitRequests(int type, int count, int since, int timeoutMs)
{
    return service.waitEvents({{QStringLiteral("event"), QStringLiteral("request")}, {QStringLiteral("msg_type"), type}},
                              count, since, timeoutMs);
}

QJsonArray ClientTest::requests(int type, int since)
{
    return service.events({{QStringLiteral("event"), QStringLiteral("request")}, {QStringLiteral("msg_type"), type}},
                          since);
}

QJsonObject ClientTest::push(int type, const QJsonObject &message, const QJsonObject &extra)
{
    QJsonObject args = extra;
    // Inserted after `extra` is copied, so the argument replaces any "msg_type" found there.
    args.insert(QStringLiteral("msg_type"), type);
    if (!message.isEmpty())
        args.insert(QStringLiteral("message"), message);
    const QJsonObject answer = service.call(QStringLiteral("push"), args);
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << text(answer, "error").toStdString();
    return answer;
}

void ClientTest::play(const QString &userId, int type, const QJsonObject &message)
{
    QJsonObject args{{QStringLiteral("user_id"), userId}, {QStringLiteral("msg_type"), type}};
    if (!message.isEmpty())
        args.insert(QStringLiteral("message"), message);
    const QJsonObject answer = service.call(QStringLiteral("as_user"), args);
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << text(answer, "error").toStdString();
}

QList<QJsonObject> ClientTest::reports(const QString &category)
{
    return reportlog::since(reportMark, category);
}

QList<QJsonObject> ClientTest::dispatchReports(int type)
{
    QList<QJsonObject> out;
    for (const QJsonObject &r : reports(QStringLiteral("MSG"))) {
        const QJsonObject c = content(r);
        // The test for "msgname" keeps out records of another shape, whose missing msgType would
        // read as 0 and match type 0.
        if (c.contains(QStringLiteral("msgname")) && c.value(QStringLiteral("msgType")).toInt() == type)
            out.append(r);
    }
    return out;
}

void ClientTest::runSteps(const std::vector<Step> &steps, const QVector<kodec::MsgType> &types, bool interactions)
{
    QHash<int, int> records;
    for (const Step &step : steps) {
        const std::string what = step.what[0] ? step.what : "(the step before)";
        if (step.act)
            step.act();
        if (!step.record.isEmpty()) {
            // The n-th step with a record is compared with the n-th delivery of its type: the
            // first takes index 0 and waits for one delivery, the second index 1 and waits for
            // two.
            const int index = records[step.type]++;
            ASSERT_TRUE(waitForDeliveries(step.type, index + 1)) << what;
            EXPECT_EQ(deliveriesOf(step.type).at(index).fields, step.record) << what;
        }
    }
    QHash<int, QList<QJsonObject>> reported;
    for (const QJsonObject &r : reports(QStringLiteral("MSG"))) {
        if (content(r).contains(QStringLiteral("msgname")))
            reported[content(r).value(QStringLiteral("msgType")).toInt()] << content(r);
    }
    QHash<int, int> logged;
    for (const Step &step : steps) {
        if (step.report.isEmpty())
            continue;
        // A type of `types` delivered no record: it went on through the whole chain, and the
        // interactions, asked on the way, report the lists as well.
        const bool throughTheChain = (interactions || step.record.isEmpty()) && types.contains(step.type);
        // With two copies, both must equal the step's report: for the type's first step, indices 0
        // and 1 are compared and the next step of that type starts at 2.
        for (int copy = throughTheChain ? 2 : 1; copy > 0; --copy) {
            const int index = logged[step.type]++;
            ASSERT_GT(reported.value(step.type).size(), index) << step.what;
            EXPECT_EQ(reported.value(step.type).at(index), step.report) << step.what;
        }
    }
    // The steps above check only what they list; equal totals prove that nothing more came. A type
    // without steps has the expected count 0, so a single stray delivery or report fails here.
    for (const kodec::MsgType type : types) {
        EXPECT_EQ(deliveriesOf(type).size(), records.value(type)) << int(type);
        EXPECT_EQ(reported.value(type).size(), logged.value(type)) << int(type);
    }
}

void ClientTest::expectRequests(const QList<RequestCase> &cases, int since, qint64 mark)
{
    const QByteArray token = fieldbytes::textField(1, Mirrow::getInstance()->m_pJoinRoomInfo->token);
    // Read once, before the loop waits for requests: a builder's report has to be in the log when
    // this function is called.
    const QList<QJsonObject> logged = reportlog::since(mark, QStringLiteral("MSG"));
    QHash<int, int> seen;
    for (const RequestCase &c : cases) {
        const std::string what = kodec::MsgType_Name(c.type) + " #" + std::to_string(seen.value(c.type));
        // Raised for each case of the type, with or without a report, and also used as the index
        // into the builder's reports below. A case without a report therefore still moves the next
        // one on by one.
        const int index = seen[c.type]++;
        const QJsonArray sent = waitRequests(c.type, index + 1, since);
        ASSERT_GT(sent.size(), index) << what;
        const QJsonObject request = sent.at(index).toObject();
        EXPECT_EQ(text(request, "member"), QString::fromLatin1(c.member)) << what;
        // A token "ab" encodes as 0a026162: the tag of field 1, the length 2 and the two letters.
        // With empty memberBytes that is the whole expected body.
        EXPECT_EQ(text(request, "body_hex"), QString::fromLatin1((token + c.memberBytes).toHex())) << what;
        EXPECT_EQ(text(request, "from_user"), QStringLiteral("1001")) << what;
        EXPECT_EQ(text(request, "to_user"), QString()) << what;
        if (!c.report.isEmpty()) {
            const QList<QJsonObject> own = builderReports(logged, text(c.report, "msgname"));
            ASSERT_GT(own.size(), index) << what;
            EXPECT_EQ(own.at(index), c.report) << what;
        }
    }
}
