// The fixture of the socket worker's tests: a classroom service, a test owner and the report mark.
#pragma once

#include "testowner.h"

#include <testsupport/classroomservice.h>
#include <testsupport/qtprinters.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

class WorkerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Waits until the owner has received a package of the type (counting from `from`).
    bool waitForPackage(int msgType, int timeoutMs = 10000, int from = 0);
    // Sends a join and waits for its answer; the worker is then joined (answer code 0).
    void joinRoom(const QString &msgNo = QStringLiteral("join-1"));
    // The service's "request" events of the type from `since` on.
    QJsonArray requests(int msgType, int since = 0);
    // The worker's reports of the function since the test began, in order.
    QList<QJsonObject> reports(const QString &function);
    // Waits until there are at least `count` of them.
    bool waitForReports(const QString &function, int count, int timeoutMs = 10000);

    static QString loopback() { return QStringLiteral("127.0.0.1"); }
    // A loopback address on which nothing listens: connecting is refused at once.
    static QString refusing() { return QStringLiteral("127.0.0.2"); }

    ClassroomService service;
    std::unique_ptr<TestOwner> owner;
    qint64 reportMark = 0;
};

// Field of an event or a record's content.
inline QString text(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}
inline double number(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toDouble();
}
inline QJsonObject content(const QJsonObject &record)
{
    return record.value(QStringLiteral("content")).toObject();
}
// log_time of a report record, in ms since the epoch.
inline double logTime(const QJsonObject &record)
{
    return record.value(QStringLiteral("log_time")).toString().toDouble();
}
