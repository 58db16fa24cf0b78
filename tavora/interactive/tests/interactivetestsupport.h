// What the interaction proxy's tests share: a service for the suite with the teacher joined through
// the process's WireLink, a fresh proxy for each test, and its notifications noted with their bodies.
#pragma once

#include "interactiveproxy.h"

#include <testsupport/classroomservice.h>
#include <testsupport/qtprinters.h>

#include <pulsekit/mediator.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVector>

#include <gtest/gtest.h>

#include <memory>

class WireLink;

namespace interactivetest {

// One notification as the proxy sent it: its name, whether it had a body, and the fields of the
// body that tell the cases apart.
struct Seen
{
    QString name;
    QJsonObject body;
    bool hasBody = true;
};

// Notes every notification the feature sends, in order.
class InteractiveRecorder : public Mediator
{
public:
    InteractiveRecorder();
    ~InteractiveRecorder() override;
    void handleNotification(INotification *notification) override;

    QList<Seen> seen;
};

// The service lives for the suite (its HTTPS side's CA is trusted once a process), the teacher
// "1001" joined in class type 1 and WireLink's HTTP address on the service's HTTPS side; each
// test gets its own proxy and recorder.
class InteractiveRoomTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static ClassroomService &service();
    // A control request that must succeed.
    QJsonObject control(const QString &cmd, const QJsonObject &args = {});
    // The service sends the client a response package (message: JSON of a ResponseMessage).
    void push(int type, const QJsonObject &message = {});
    // A member of the room sends a request as its own client would (message: JSON of a RequestMessage).
    void playAs(const QString &userId, int type, const QJsonObject &message);
    // The bodies of the requests of the type the service got from `since` on, once `count` are there.
    QJsonArray waitRequests(int type, int count, int since);
    // Once the service has sent a package of each type from `since` on, and the client has handled
    // everything before: the notifications noted from `from` on.
    QList<Seen> seenOnceSent(const QVector<kodec::MsgType> &types, int since, int from);
    // Whatever the client got before has been handled once this returns.
    void drain();

    static WireLink *link;
    std::unique_ptr<InteractiveProxy> proxy;
    std::unique_ptr<InteractiveRecorder> recorder;
};

inline void PrintTo(const Seen &seen, std::ostream *os)
{
    *os << seen.name.toStdString() << (seen.hasBody ? "" : " (null)");
    if (!seen.body.isEmpty())
        ::PrintTo(seen.body, os);
}

inline bool operator==(const Seen &a, const Seen &b)
{
    return a.name == b.name && a.body == b.body && a.hasBody == b.hasBody;
}

} // namespace interactivetest
