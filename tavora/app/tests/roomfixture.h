// Tests that need a room: the classroom service, and its teacher joined through the process's WireLink.
#pragma once

#include <testsupport/classroomservice.h>

#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

class WireLink;

// Each test gets a service of its own and leaves the client out of the room, disconnected and
// not kicked.
class RoomTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Joins as the room's teacher, as the login does, and keeps the answer's token; false when no
    // answer came.
    bool joinAsTeacher();
    // One control request of the service that must succeed.
    QJsonObject control(const QString &cmd, const QJsonObject &args = {});

    ClassroomService service;
    WireLink *link = nullptr;
};
