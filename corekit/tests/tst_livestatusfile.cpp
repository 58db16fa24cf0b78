// The live-status file: written at once, read by a second helper and by a second process, missing and unwritable files.
#include <corekit/livestatusfilehelper.h>

#include "testsupport.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(LiveStatusFile, LivesInTheApplicationFolder)
{
    EXPECT_EQ(LiveStatusFileHelper::defaultFilePath(), testsupport::appFolder() + QStringLiteral("/live_status.data"));
}

TEST(LiveStatusFile, MissingFileReadsEmpty)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/live_status.data");
    LiveStatusFileHelper helper(path);
    QString liveId = QStringLiteral("stale");
    int status = -1;
    qint64 timestamp = -1;
    EXPECT_TRUE(helper.getLiveStatus(liveId, status, timestamp));
    EXPECT_EQ(liveId, QString());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(timestamp, 0);
    EXPECT_EQ(helper.getStatus(), QSettings::NoError);
    EXPECT_FALSE(QFile::exists(path)); // reading creates nothing
}

TEST(LiveStatusFile, WriteIsSeenAtOnceByASecondHelperAndProcess)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/live_status.data");
    const qint64 stamp = 1700000000123LL; // above 2^32
    LiveStatusFileHelper writer(path);
    writer.setLiveStatus(QStringLiteral("L-42"), 999, stamp);
    EXPECT_EQ(writer.getStatus(), QSettings::NoError);

    // The writer still exists: the file on disk already holds the values.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[LiveStatus]\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("liveId=L-42\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("status=999\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("timestamp=1700000000123\n"))) << text.toStdString();

    {
        LiveStatusFileHelper reader(path);
        QString liveId;
        int status = 0;
        qint64 timestamp = 0;
        EXPECT_TRUE(reader.getLiveStatus(liveId, status, timestamp));
        EXPECT_EQ(liveId, QStringLiteral("L-42"));
        EXPECT_EQ(status, 999);
        EXPECT_EQ(timestamp, stamp);
    }

    const QJsonObject other = testsupport::childResult(dir.path(), {QStringLiteral("live-status-read"), path});
    EXPECT_TRUE(other.value("ok").toBool());
    EXPECT_EQ(other.value("liveId").toString(), QStringLiteral("L-42"));
    EXPECT_EQ(other.value("status").toInt(), 999);
    EXPECT_EQ(other.value("timestamp").toString(), QString::number(stamp));

    // A later write replaces the values for a fresh reader in the other process too.
    writer.setLiveStatus(QStringLiteral("L-43"), 1000, stamp + 1);
    const QJsonObject later = testsupport::childResult(dir.path(), {QStringLiteral("live-status-read"), path});
    EXPECT_EQ(later.value("liveId").toString(), QStringLiteral("L-43"));
    EXPECT_EQ(later.value("status").toInt(), 1000);
    EXPECT_EQ(later.value("timestamp").toString(), QString::number(stamp + 1));
}

// The recording upload program keeps one reader and asks it every 2000 ms while the main
// program writes from its own process: each read must see the file as it is now.
TEST(LiveStatusFile, AKeptReaderSeesWritesOfAnotherProcess)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + QStringLiteral("/live_status.data");
    LiveStatusFileHelper reader(path);
    QString liveId;
    int status = -1;
    qint64 timestamp = -1;
    ASSERT_TRUE(reader.getLiveStatus(liveId, status, timestamp));
    EXPECT_EQ(liveId, QString());

    const auto writeElsewhere = [&](const QString &id, int value, qint64 stamp) {
        const QJsonObject written = testsupport::childResult(
            dir.path(), {QStringLiteral("live-status-write"), path, id, QString::number(value), QString::number(stamp)});
        ASSERT_TRUE(written.value("ok").toBool());
    };

    writeElsewhere(QStringLiteral("L-7"), 1, 1700000000001LL);
    ASSERT_TRUE(reader.getLiveStatus(liveId, status, timestamp));
    EXPECT_EQ(liveId, QStringLiteral("L-7"));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(timestamp, 1700000000001LL);

    writeElsewhere(QStringLiteral("L-7"), 4, 1700000009999LL);
    ASSERT_TRUE(reader.getLiveStatus(liveId, status, timestamp));
    EXPECT_EQ(status, 4);
    EXPECT_EQ(timestamp, 1700000009999LL);
    EXPECT_EQ(reader.getStatus(), QSettings::NoError);
}

TEST(LiveStatusFile, FailedWriteShowsInTheStatus)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder that cannot exist: its parent is a plain file.
    const QString blocker = dir.path() + QStringLiteral("/plain-file");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    LiveStatusFileHelper helper(blocker + QStringLiteral("/live_status.data"));
    helper.setLiveStatus(QStringLiteral("L-1"), 999, 1);
    EXPECT_EQ(helper.getStatus(), QSettings::AccessError);
}
