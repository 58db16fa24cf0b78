// The helper's tests against the classroom service's log service and cloud-disk files: one
// service a test program, keys shared with it, its CA trusted, and what it received.
#pragma once

#include <testsupport/classroomservice.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

class HelperFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static QJsonObject control(const QString &cmd, const QJsonObject &args = {});
    // The uploads the service kept, once there are count (what there is after the time).
    static QList<QJsonObject> uploads(int count, int timeoutMs = 20000);
    // The bytes of an upload, or of one entry of its archive.
    static QByteArray uploadedBytes(int index, const QString &entry = QString());
    // The service's address (the uploads' server field).
    static QString server();
    // The text of the field of a kept upload.
    static QString field(const QJsonObject &upload, const QString &name);
    // The names of a kept archive's entries, sorted.
    static QStringList entries(const QJsonObject &upload);

    static std::unique_ptr<ClassroomService> s_service;
    static QString s_keysFile;
};
