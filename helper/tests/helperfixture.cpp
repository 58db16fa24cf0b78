// The helper tests' service and its uploads.
#include "helperfixture.h"

#include <testsupport/reportlog.h>

#include <QFile>

// Static, since gtest builds a new fixture object for each test while the service has to outlive
// them within a suite.
std::unique_ptr<ClassroomService> HelperFixture::s_service;
QString HelperFixture::s_keysFile;

// This process gets the two values through its environment and the service gets them through the
// file, so both sides must be written from the same variables or the signature checks would fail.
void HelperFixture::SetUpTestSuite()
{
    // The keys the uploads are signed with, and that the service checks them with.
    const QByteArray appId = "helper-test-app";
    const QByteArray signKey = "helper-test-signing-key";
    qputenv("TAVORA_KEY_0", appId);
    qputenv("TAVORA_KEY_1", signKey);
    s_keysFile = reportlog::appFolder() + QStringLiteral("/service-keys.ini");
    QFile keys(s_keysFile);
    ASSERT_TRUE(keys.open(QIODevice::WriteOnly | QIODevice::Truncate));
    keys.write("[keys]\n0=" + appId + "\n1=" + signKey + "\n");
    // Closing flushes the text to disk; the service is started afterwards with this path.
    keys.close();
    s_service = std::make_unique<ClassroomService>();
    QString error;
    ASSERT_TRUE(s_service->start(&error, {QStringLiteral("--ca-dir"), reportlog::appFolder() + QStringLiteral("/ca"),
                                          QStringLiteral("--keys-file"), s_keysFile}))
        << error.toStdString();
}

void HelperFixture::TearDownTestSuite()
{
    s_service.reset();
}

// Resets the service's device logs before each test, so that a wait for two uploads is not met by
// those of an earlier test.
void HelperFixture::SetUp()
{
    control(QStringLiteral("device_logs_reset"));
}

// Uses EXPECT because gtest's ASSERT cannot return from a function with a result. A refused
// command marks the test as failed and the answer still goes back, so callers may find its values
// missing.
QJsonObject HelperFixture::control(const QString &cmd, const QJsonObject &args)
{
    const QJsonObject answer = s_service->call(cmd, args);
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool())
        << cmd.toStdString() << ": " << answer.value(QStringLiteral("error")).toString().toStdString();
    return answer;
}

// On a timeout the list can be shorter than count, so callers check its size before they index it.
QList<QJsonObject> HelperFixture::uploads(int count, int timeoutMs)
{
    QList<QJsonObject> found;
    for (const QJsonValue &upload : s_service->waitForList(QStringLiteral("device_logs"), QStringLiteral("uploads"), count, timeoutMs))
        found << upload.toObject();
    return found;
}

// The index is the upload's position in the list that uploads returns. The content travels as
// base64 because a JSON answer cannot hold raw bytes.
QByteArray HelperFixture::uploadedBytes(int index, const QString &entry)
{
    QJsonObject args{{QStringLiteral("index"), index}};
    if (!entry.isEmpty())
        args.insert(QStringLiteral("entry"), entry);
    return QByteArray::fromBase64(control(QStringLiteral("device_log_file"), args).value(QStringLiteral("base64")).toString().toLatin1());
}

QString HelperFixture::server()
{
    return s_service->httpsUrl();
}

// Fields are kept as [name, value] pairs. The first match wins, and an absent field looks the same
// as an empty one.
QString HelperFixture::field(const QJsonObject &upload, const QString &name)
{
    for (const QJsonValue &pair : upload.value(QStringLiteral("fields")).toArray()) {
        if (pair.toArray().at(0).toString() == name)
            return pair.toArray().at(1).toString();
    }
    return QString();
}

// Sorted, so a test does not depend on the order in which the archive was packed.
QStringList HelperFixture::entries(const QJsonObject &upload)
{
    QStringList names;
    for (const QJsonValue &name : upload.value(QStringLiteral("entries")).toArray())
        names << name.toString();
    names.sort();
    return names;
}
