// The log daemon in the test process against the classroom service's log server: its own
// "tavora.ini", rows stored by a writer of the test's, and what the service received.
#pragma once

#include <watchkeeper/creportlog.h>

#include <corekit/logdbmanager.h>
#include <testsupport/classroomservice.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

class ReportLogFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // The daemon with timers that never fire in a test: its cycles are run by the test.
    static std::unique_ptr<CReportLog> makeDaemon();
    // "/logreport/domain" of the ini file: the service's address, or none.
    static void setReportDomain(bool present);
    // Rows as another process stores them: one record's text each.
    static void store(const QStringList &records);
    static QList<QString> rowsLeft();
    // The posts the service kept, once there are count of them (what there is after the time).
    static QList<QJsonObject> reports(int count, int timeoutMs = 15000);
    // Whether the debug output has shown the line (since the test began).
    static bool debugShowed(const QString &line, int timeoutMs = 15000);
    static QJsonObject control(const QString &cmd, const QJsonObject &args = {});

    static std::unique_ptr<ClassroomService> s_service;
    static std::unique_ptr<logDBManager> s_writer;
};
