/*
 * Keeps one classroom service for the whole test process and gives the tests its addresses, a
 * control channel and signed join data. The first call that needs the service writes the key file
 * and starts it; addresses and control requests go through the same accessor, so any of them may
 * be that first call. Join data is signed with the app id and key written to that file, so both
 * sides work from the same values.
 */
#include "loginservice.h"

#include <corekit/digests.h>
#include <wirelink/joinroominfo.h>

#include <testsupport/reportlog.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace loginservice {

namespace {

std::unique_ptr<ClassroomService> g_service;

// Ends the service while the application object still exists.
class StopService : public ::testing::Environment
{
public:
    void TearDown() override { g_service.reset(); }
};
const auto *const g_stop = ::testing::AddGlobalTestEnvironment(new StopService);

} // namespace

QString appId() { return QStringLiteral("app-login-test"); }
QString signKey() { return QStringLiteral("sign-key-of-the-login-tests"); }
QString savedPasswordKey() { return QStringLiteral("00112233445566778899aabbccddeeff"); }
QString studentTokenKey() { return QStringLiteral("student-token-key"); }

ClassroomService &service()
{
    // The pointer is set before the start is tried, so a failed start is reported once and later
    // calls return the same object without another attempt.
    if (!g_service) {
        const QString folder = reportlog::appFolder();
        const QString keys = folder + QStringLiteral("/keys.ini");
        QFile file(keys);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("[keys]\n0=%1\n1=%2\n2=%3\n3=%4\n4=teacher-token-key\n")
                       .arg(appId(), signKey(), savedPasswordKey(), studentTokenKey())
                       .toUtf8());
        // Closing flushes the buffered text, so the keys are on disk before the service is started
        // with this file.
        file.close();
        g_service = std::make_unique<ClassroomService>();
        QString error;
        const bool started = g_service->start(&error, {QStringLiteral("--ca-dir"), folder + QStringLiteral("/ca"),
                                                       QStringLiteral("--keys-file"), keys,
                                                       QStringLiteral("--account-password"), Password});
        EXPECT_TRUE(started) << error.toStdString();
    }
    return *g_service;
}

QString loginDomain()
{
    return service().httpsUrl(QString(), QStringLiteral("localhost"));
}

QString httpDomain()
{
    return service().httpsUrl();
}

QJsonObject control(const QString &cmd, const QJsonObject &args)
{
    const QJsonObject answer = service().call(cmd, args);
    // A refused request marks the test as failed but does not end it; the caller still gets the
    // answer.
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool())
        << cmd.toStdString() << ": " << answer.value(QStringLiteral("error")).toString().toStdString();
    return answer;
}

void reset()
{
    control(QStringLiteral("https_reset"));
    control(QStringLiteral("https_set"), {{QStringLiteral("wait_time"), 1}});
}

void signRecord(JoinRoomInfo *info)
{
    // Set before the map is built, because the app id is itself a signed field. The other fields
    // must be final too: a change after this call no longer matches the sign.
    info->app_id = appId();
    // QMap sorts by key, so the fields are iterated from app_id to user_type whatever the order
    // written here; the numbers go in as decimal text.
    const QMap<QString, QString> fields{{QStringLiteral("live_id"), info->live_id},
                                        {QStringLiteral("app_id"), info->app_id},
                                        {QStringLiteral("avatar_url"), info->avatar_url},
                                        {QStringLiteral("nickname"), info->nickname},
                                        {QStringLiteral("room_index"), QString::number(info->room_index)},
                                        {QStringLiteral("timestamp"), QString::number(info->timestamp)},
                                        {QStringLiteral("user_id"), info->user_id},
                                        {QStringLiteral("user_type"), QString::number(info->user_type)}};
    info->sign = totalcommon::hMacSha256(totalcommon::signingText(fields), signKey(), false);
}

} // namespace loginservice
