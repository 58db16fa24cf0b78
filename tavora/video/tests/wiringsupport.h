// What the tests of the video feature's wiring share: the video notifications noted with the
// fields of their bodies, and a room of the classroom service joined through the process's WireLink.
#pragma once

#include <testsupport/classroomservice.h>

#include <pulsekit/mediator.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

class WireLink;

namespace wiringtest {

// One notification as it came: its name and what its body held at that moment.
struct Seen
{
    QString name;
    QJsonObject body;
};

inline bool operator==(const Seen &a, const Seen &b)
{
    return a.name == b.name && a.body == b.body;
}

void PrintTo(const Seen &seen, std::ostream *os);

// Notes every notification of the video proxy, in order; whenSeen sees each as it comes.
class VideoRecorder : public Mediator
{
public:
    VideoRecorder();
    ~VideoRecorder() override;
    void handleNotification(INotification *notification) override;

    bool waitFor(int count, int timeoutMs = 10000) const;

    QList<Seen> seen;
    std::function<void(const Seen &)> whenSeen;
    Seen ignore; // not noted
};

// A service of its own for each test, joined as one of its members; the client leaves after.
class VideoRoomTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void joinAs(const QString &userId);
    // Whatever was pushed before has been handled once this returns.
    void drain();

    ClassroomService service;
    WireLink *link = nullptr;
};

} // namespace wiringtest
