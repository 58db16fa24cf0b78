// What the courseware proxy's tests share: a service for each suite with the teacher joined through
// the process's WireLink, a fresh proxy for each test, and its notifications noted with their bodies.
#pragma once

#include "pptproxy.h"

#include <testsupport/classroomservice.h>
#include <testsupport/qtprinters.h>

#include <pulsekit/mediator.h>

#include <mirrow/mirrow.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class WireLink;
struct device_struct;

namespace ppttest {

// One notification as the proxy sent it: its name, whether it had a body, and the fields of the
// body that tell the cases apart at that moment.
struct Seen
{
    QString name;
    QJsonObject body;
    bool hasBody = true;
};

class PptRecorder : public Mediator
{
public:
    PptRecorder();
    ~PptRecorder() override;
    void handleNotification(INotification *notification) override;
    bool waitFor(int count, int timeoutMs = 10000) const;

    QList<Seen> seen;
};

// The service lives for the suite (its HTTPS side's CA is trusted once a process), the teacher
// "1001" joined; each test gets its own proxy, recorder and an empty page cache.
class PptRoomTest : public ::testing::Test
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
    QJsonObject push(int type, const QJsonObject &message = {}, const QJsonObject &extra = {});
    QJsonArray waitRequests(int type, int count, int since);
    // Whatever the client got before has been handled once this returns.
    void drain();
    // Acts, then expects exactly these notifications from it.
    void expectFrom(const char *what, const std::function<void()> &act, const QList<Seen> &expected);
    // Sends a stroke of the teacher's on a courseware page and waits for its confirmation.
    void confirmStroke(const QString &pptId, int page, int innerIndex = 0);
    void confirmBoardStroke(int boardId);
    // The pencil ids and revoked flags of a page file's lines, in order ("5" or "5r").
    QStringList cacheLines(const QString &listKey) const;

    static WireLink *link;
    std::unique_ptr<PPTProxy> proxy;
    std::unique_ptr<PptRecorder> recorder;
};

// A stroke of two points on a courseware page (or with pptId empty, for a board).
device_struct *stroke(const QString &pptId, int page, int innerIndex = 0);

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

} // namespace ppttest
