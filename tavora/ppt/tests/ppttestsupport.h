// What the courseware proxy's tests share: a service for each suite with the teacher joined through
// the process's WireLink, a fresh proxy for each test, and its notifications noted with their bodies.
#pragma once

#include "pptproxy.h"

#include <testsupport/roomsuite.h>
#include <testsupport/seennotification.h>

#include <mirrow/mirrow.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

struct device_struct;

namespace ppttest {

using Seen = testsupport::SeenNotification;

class PptRecorder : public testsupport::DescribingRecorder
{
public:
    PptRecorder();
    bool waitFor(int count, int timeoutMs = 10000) const;
};

// The suite's service (testsupport::RoomSuite); each test gets its own proxy, recorder and an
// empty page cache.
class PptRoomTest : public testsupport::RoomSuite
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The service sends the client a response package (message: JSON of a ResponseMessage).
    QJsonObject push(int type, const QJsonObject &message = {}, const QJsonObject &extra = {});
    QJsonArray waitRequests(int type, int count, int since);
    // Acts, then expects exactly these notifications from it.
    void expectFrom(const char *what, const std::function<void()> &act, const QList<Seen> &expected);
    // Sends a stroke of the teacher's on a courseware page and waits for its confirmation.
    void confirmStroke(const QString &pptId, int page, int innerIndex = 0);
    void confirmBoardStroke(int boardId);
    // The pencil ids and revoked flags of a page file's lines, in order ("5" or "5r").
    QStringList cacheLines(const QString &listKey) const;

    std::unique_ptr<PPTProxy> proxy;
    std::unique_ptr<PptRecorder> recorder;
};

// A stroke of two points on a courseware page (or with pptId empty, for a board).
device_struct *stroke(const QString &pptId, int page, int innerIndex = 0);

} // namespace ppttest
