// What the chat's tests share: the service whose HTTPS side this process trusts, the
// notifications of the chat noted with their bodies, and a room joined through the process's WireLink.
#pragma once

#include "chatproxy.h"

#include <testsupport/classroomservice.h>
#include <testsupport/qtprinters.h>

#include <pulsekit/mediator.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class WireLink;

namespace chattest {

// The service whose HTTPS side serves the members' pictures, with the room's avatar addresses
// pointing there: one for the test process, started on the first call, before the first
// download (which reads the "ca" folder of the application once), with its CA in that folder.
ClassroomService &avatarService();
// A member's avatar address in that service's room.
QString avatarUrl(const QString &userId);

// One notification as the chat sent it: its name and what its body held at that moment.
struct Seen
{
    QString name;
    QJsonObject body; // empty for none
};

// Notes every notification the chat sends, in order, with the fields of its body that tell
// the cases apart; whenSeen sees each as it comes (the state of that moment).
class ChatRecorder : public Mediator
{
public:
    ChatRecorder();
    ~ChatRecorder() override;
    void handleNotification(INotification *notification) override;

    QStringList names() const;
    // Waits until `count` notifications are noted in all.
    bool waitFor(int count, int timeoutMs = 10000) const;

    QList<Seen> seen;
    std::function<void(const Seen &)> whenSeen;
};

// A service of its own for each test, a proxy and a recorder; the client leaves the room after.
class ChatRoomTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Joins as that member of the service's room and makes the proxy.
    void joinAs(const QString &userId);
    // A control request that must succeed.
    QJsonObject control(const QString &cmd, const QJsonObject &args = {});
    // The service sends the client a response package (message: JSON of a ResponseMessage).
    void push(int type, const QJsonObject &message = {});
    // The requests of the type the service got from `since` on, once there are `count`.
    QJsonArray waitRequests(int type, int count, int since);
    // Whatever was pushed before has been handled once this returns: the service pushes a
    // query answer, and the client takes packages in order.
    void drain();
    // The notifications noted from `from` on.
    QList<Seen> seenFrom(int from) const;

    ClassroomService service;
    WireLink *link = nullptr;
    std::unique_ptr<ChatProxy> proxy;
    std::unique_ptr<ChatRecorder> recorder;
};

inline void PrintTo(const Seen &seen, std::ostream *os)
{
    *os << seen.name.toStdString();
    if (!seen.body.isEmpty())
        ::PrintTo(seen.body, os);
}

inline bool operator==(const Seen &a, const Seen &b)
{
    return a.name == b.name && a.body == b.body;
}

} // namespace chattest
