// What the interaction proxy's tests share: a service for the suite with the teacher joined through
// the process's WireLink, a fresh proxy for each test, and its notifications noted with their bodies.
#pragma once

#include "interactiveproxy.h"

#include <testsupport/roomsuite.h>
#include <testsupport/seennotification.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVector>

#include <gtest/gtest.h>

#include <memory>

namespace interactivetest {

using Seen = testsupport::SeenNotification;

// Notes every notification the feature sends, in order.
class InteractiveRecorder : public testsupport::DescribingRecorder
{
public:
    InteractiveRecorder();
};

// The suite's service (testsupport::RoomSuite) in class type 1; each test gets its own proxy and
// recorder.
class InteractiveRoomTest : public testsupport::RoomSuite
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The service sends the client a response package (message: JSON of a ResponseMessage).
    void push(int type, const QJsonObject &message = {});
    // A member of the room sends a request as its own client would (message: JSON of a RequestMessage).
    void playAs(const QString &userId, int type, const QJsonObject &message);
    // The bodies of the requests of the type the service got from `since` on, once `count` are there.
    QJsonArray waitRequests(int type, int count, int since);
    // Once the service has sent a package of each type from `since` on, and the client has handled
    // everything before: the notifications noted from `from` on.
    QList<Seen> seenOnceSent(const QVector<kodec::MsgType> &types, int since, int from);

    std::unique_ptr<InteractiveProxy> proxy;
    std::unique_ptr<InteractiveRecorder> recorder;
};

} // namespace interactivetest
