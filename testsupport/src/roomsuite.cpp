/*
 * Shares one classroom service and one joined client among the tests of a suite, since starting
 * and joining for each test would be repeated work. Tests may use the link and the service only
 * between the suite's set-up and tear-down. What one test changes in them is still there for the
 * next.
 */
#include <testsupport/roomsuite.h>

#include <testsupport/reportlog.h>
#include <testsupport/roomclient.h>

#include <memory>

namespace testsupport {

namespace {

std::unique_ptr<ClassroomService> g_service;

} // namespace

WireLink *RoomSuite::link = nullptr;

void RoomSuite::SetUpTestSuite()
{
    g_service = std::make_unique<ClassroomService>();
    QString error;
    link = roomclient::startJoined(*g_service, {QStringLiteral("--ca-dir"), reportlog::appFolder() + QStringLiteral("/ca")},
                                   QStringLiteral("1001"), &error);
    ASSERT_TRUE(link) << error.toStdString();
}

void RoomSuite::TearDownTestSuite()
{
    // The link is taken off while the service still exists, as takeOff stops it. A null link means
    // the set-up failed, and only the service is released.
    if (link)
        roomclient::takeOff(link, *g_service);
    link = nullptr;
    g_service.reset();
}

ClassroomService &RoomSuite::service()
{
    return *g_service;
}

QJsonObject RoomSuite::control(const QString &cmd, const QJsonObject &args)
{
    return roomclient::control(*g_service, cmd, args);
}

void RoomSuite::drain()
{
    EXPECT_TRUE(roomclient::drain(link, *g_service)) << "the client took nothing";
}

} // namespace testsupport
