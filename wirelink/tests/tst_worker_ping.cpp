// The socket worker's ping: every 3000 ms while joined, with the user's group, answered by PONG.
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>
#include "workerfixture.h"

#include "kodec.pb.h"
#include "msg_type.pb.h"

#include <QDate>
#include <QSignalSpy>

namespace {

const QJsonObject kPings{{QStringLiteral("event"), QStringLiteral("cmd")}, {QStringLiteral("tp"), 2}};

// Timers may fire a little late under load, never early by more than their coarseness.
constexpr double kEarly = 200;
constexpr double kLate = 700;

} // namespace

using WorkerPing = WorkerTest;

TEST_F(WorkerPing, EveryThreeSecondsWhileJoinedCarryingTheSecondGroup)
{
    QSignalSpy pongs(owner.get(), &TestOwner::pongCmd);
    owner->setPingGroups({QStringLiteral("a"), QStringLiteral("b")});
    joinRoom();
    const QJsonArray answers = service.events(
        {{QStringLiteral("event"), QStringLiteral("sent")}, {QStringLiteral("msg_type"), kodec::JOIN_ROOM_RES}});
    ASSERT_EQ(answers.size(), 1);
    const double answered = number(answers.first().toObject(), "t");

    // Each ping takes the groups handed last: "65535" stands for none, one group means none.
    QJsonArray first = service.waitEvents(kPings, 1, 0, 6000);
    ASSERT_EQ(first.size(), 1);
    owner->setPingGroups({QStringLiteral("a"), QStringLiteral("65535")});
    ASSERT_EQ(service.waitEvents(kPings, 2, 0, 6000).size(), 2);
    owner->setPingGroups({QStringLiteral("x")});
    const QJsonArray pings = service.waitEvents(kPings, 3, 0, 6000);
    ASSERT_EQ(pings.size(), 3);

    QStringList groups;
    QList<double> times;
    for (const QJsonValue &p : pings) {
        groups << text(p.toObject(), "group_id");
        times << number(p.toObject(), "t");
        EXPECT_EQ(qint64(number(p.toObject(), "ct")), QDate::currentDate().toJulianDay());
        EXPECT_EQ(text(p.toObject(), "hex").mid(8, 4), QStringLiteral("1000")); // a plain kind-1 frame
    }
    EXPECT_EQ(groups, (QStringList{QStringLiteral("b"), QString(), QString()}));
    EXPECT_GE(times.at(0) - answered, 3000 - kEarly);
    EXPECT_LE(times.at(0) - answered, 3000 + kLate);
    for (int i = 1; i < times.size(); ++i) {
        EXPECT_GE(times.at(i) - times.at(i - 1), 3000 - kEarly) << i;
        EXPECT_LE(times.at(i) - times.at(i - 1), 3000 + kLate) << i;
    }

    // Every ping is answered with the room's online count: the joined user and the five members
    // the service plays as present.
    ASSERT_TRUE(testsupport::waitUntil([&] { return pongs.count() >= 3; }));
    EXPECT_EQ(pongs.first().at(0).toUInt(), 6u);
    EXPECT_EQ(reports(QStringLiteral("SocketWorker::sendPing")).size(), 3);
}

TEST_F(WorkerPing, AStalledServerKeepsTheConnectionAndGetsThePingsLater)
{
    QSignalSpy lost(owner.get(), &TestOwner::connectionLostInRoom);
    joinRoom();
    service.call(QStringLiteral("stall"), {{QStringLiteral("on"), true}});
    // There is no time-out for missing pongs: two pings go out unanswered...
    ASSERT_TRUE(waitForReports(QStringLiteral("SocketWorker::sendPing"), 2, 9000));
    EXPECT_TRUE(owner->worker()->isConnected());
    EXPECT_EQ(lost.count(), 0);
    // ...and reach the server once it reads again.
    service.call(QStringLiteral("stall"), {{QStringLiteral("on"), false}});
    EXPECT_GE(service.waitEvents(kPings, 2, 0, 5000).size(), 2);
    EXPECT_EQ(lost.count(), 0);
}
