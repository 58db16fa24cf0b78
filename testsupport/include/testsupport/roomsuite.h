// A test suite's classroom service with the service's teacher joined through the process's one
// WireLink (its programs link testsupport_room and testsupport_reportlog).
#pragma once

#include <testsupport/classroomservice.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

class WireLink;

namespace testsupport {

// Before the suite's first test: the service started, its HTTPS side's CA written into the
// application folder's "ca" (trusted once a process), the teacher "1001" joined and WireLink's
// HTTP requests on the service's HTTPS side. After its last: the client taken off the service,
// the service stopped. A suite derived from it may add its own per-test state.
class RoomSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static ClassroomService &service();
    // A control request that must succeed.
    static QJsonObject control(const QString &cmd, const QJsonObject &args = {});
    // Whatever the client got before has been handled once this returns.
    static void drain();

    static WireLink *link;
};

} // namespace testsupport
