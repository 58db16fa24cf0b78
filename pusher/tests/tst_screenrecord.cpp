// Local recordings with the real streaming layer under the test's display, into the movies folder
// of the test's own home, and their signed notices at the classroom service: the folder and the
// file name from the clock and the offset, a file ffprobe reads, the fields as the service got
// them, the size table, a vanished file, refusals, and live ids that are no plain names.
#include "pusherfixture.h"

#include <pusher/pusherrules.h>
#include <pusher/screenrecordmanager.h>
#include <pusher/screenrecordproxy.h>

#include <testsupport/mediaprobe.h>
#include <testsupport/qtprinters.h>
#include <testsupport/waituntil.h>

#include <castcore/ndbroadcast.h>
#include <corekit/digests.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using namespace pushertest;

namespace {

using Fields = QList<QPair<QString, QString>>;

// The tests run real recordings through ScreenRecordManager and compare three traces of each: the
// file on disk, the lines in the log and the notices the classroom service received. The fixture
// empties the recordings' folder and remembers the service's event number, so that files and
// notices of earlier tests do not count. Log lines are not reset, which is why the tests compare
// their number before and after a step. Two tests leave the recorder aside and call
// ScreenRecordProxy directly, to send sizes and ids without recording anything.
QStringList keysOf(const Fields &fields)
{
    QStringList keys;
    for (const auto &field : fields)
        keys.append(field.first);
    return keys;
}

// A missing field gives an empty string, just as an empty one does. The check of the key list
// tells the two apart.
QString valueOf(const Fields &fields, const QString &key)
{
    for (const auto &field : fields) {
        if (field.first == key)
            return field.second;
    }
    return QString();
}

class ScreenRecord : public ::testing::Test
{
protected:
    void SetUp() override
    {
        service(); // its address is the notices' before the recorder reads it
        // One test counts the files in a live id's folder, so recordings of an earlier run must be
        // gone.
        QDir(ScreenRecordManager::recordingsRoot()).removeRecursively();
        m_since = service().nextSeq();
        m_recorder = std::make_unique<ScreenRecordManager>();
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion may leave a recording running. The streaming
        // layer is one shared instance that refuses a second recording, so the following tests
        // would fail too.
        if (m_recorder && m_recorder->isRecording())
            m_recorder->stopScreenRecord();
    }

    // Records for a little while: the layer's encoders have written something by then.
    void recordABit() { testsupport::waitUntil([] { return false; }, 1500); }

    // The notices that came since the test began, once there are count.
    QJsonArray notices(int count) { return recordNotices(m_since, count); }
    // Whether any notice came within a short while.
    bool anyNotice()
    {
        // Looks back to the start of the test, not to the moment of the call, so it can prove
        // silence only where no notice was sent before. When nothing comes it takes the full 1500
        // ms.
        return !service().waitEvents({{QStringLiteral("event"), QStringLiteral("record_notice")}}, 1, m_since, 1500).isEmpty();
    }

    std::unique_ptr<ScreenRecordManager> m_recorder;
    // The service's event number at the start of the test, taken before the recorder exists.
    // Queries from this number on leave out what earlier tests sent.
    int m_since = 0;
};

} // namespace

TEST_F(ScreenRecord, ARecordingIsAFileOfTheLiveIdsFolderNamedByTheClockLessTheOffsetAndBothNoticesTellIt)
{
    m_recorder->setLiveId(QStringLiteral("live-8101"));
    m_recorder->setDiffTimeMsc(5000);
    // The clock is read before and after the start, because the recorder's own reading lies
    // somewhere between the two. The number in the file name must fall into this span less the
    // offset.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    ASSERT_TRUE(m_recorder->startScrrenRecord());
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    EXPECT_TRUE(m_recorder->isRecording());

    // Name and path are copied while the recording runs, since stopping clears both in the
    // recorder and the checks below still need them.
    const QString name = m_recorder->fileName();
    const QString path = m_recorder->filePath();
    ASSERT_TRUE(name.endsWith(QStringLiteral(".flv"))) << name.toStdString();
    // Cuts the four characters of ".flv" and leaves the number of milliseconds.
    const qint64 number = name.chopped(4).toLongLong();
    EXPECT_GE(number, before - 5000);
    EXPECT_LE(number, after - 5000);
    EXPECT_EQ(path, QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + QStringLiteral("/tavora/live-8101/") + name);
    EXPECT_FALSE(logLines(QStringLiteral("pusher ScreenRecordManager startScrrenRecord file path:") + path).isEmpty());

    recordABit();
    const int stopLines = logLines(QStringLiteral("pusher ScreenRecordManager stopScreenRecord")).size();
    ASSERT_TRUE(m_recorder->stopScreenRecord());
    EXPECT_EQ(logLines(QStringLiteral("pusher ScreenRecordManager stopScreenRecord")).size(), stopLines + 1);
    EXPECT_FALSE(m_recorder->isRecording());
    EXPECT_TRUE(m_recorder->fileName().isEmpty());
    EXPECT_TRUE(m_recorder->filePath().isEmpty());

    // The file is probed only after the stop, when the layer has finished writing it.
    const QJsonObject probe = testsupport::probeMedia(path);
    EXPECT_EQ(testsupport::streamOf(probe, QStringLiteral("video")).value(QStringLiteral("codec_name")).toString(),
              QStringLiteral("h264"));
    EXPECT_EQ(testsupport::streamOf(probe, QStringLiteral("audio")).value(QStringLiteral("codec_name")).toString(),
              QStringLiteral("aac"));
    // Read from the finished file, so it can be compared with the size in the end notice, which
    // passes through the same fileSizeText.
    const qint64 size = QFileInfo(path).size();
    EXPECT_GT(size, 0);

    const QJsonArray both = notices(2);
    ASSERT_EQ(both.size(), 2);
    const QJsonObject begin = both.at(0).toObject(), end = both.at(1).toObject();
    EXPECT_EQ(begin.value(QStringLiteral("kind")).toString(), QStringLiteral("begin"));
    EXPECT_EQ(end.value(QStringLiteral("kind")).toString(), QStringLiteral("end"));
    EXPECT_TRUE(begin.value(QStringLiteral("sign_ok")).toBool()) << begin.value(QStringLiteral("error")).toString().toStdString();
    EXPECT_TRUE(end.value(QStringLiteral("sign_ok")).toBool()) << end.value(QStringLiteral("error")).toString().toStdString();
    const Fields beginFields = noticeFields(begin), endFields = noticeFields(end);
    // The fields come in alphabetical order with the sign at the end. The end notice differs only
    // by its file_size.
    EXPECT_EQ(keysOf(beginFields), (QStringList{"app_id", "file_name", "live_id", "timestamp", "sign"}));
    EXPECT_EQ(keysOf(endFields), (QStringList{"app_id", "file_name", "file_size", "live_id", "timestamp", "sign"}));
    EXPECT_EQ(valueOf(beginFields, QStringLiteral("app_id")), appId());
    EXPECT_EQ(valueOf(beginFields, QStringLiteral("file_name")), name);
    EXPECT_EQ(valueOf(endFields, QStringLiteral("file_name")), name);
    EXPECT_EQ(valueOf(beginFields, QStringLiteral("live_id")), QStringLiteral("live-8101"));
    EXPECT_EQ(valueOf(endFields, QStringLiteral("file_size")), pusherrules::fileSizeText(size));
    // The notices' time is the local clock, not the file's number.
    const qint64 stamp = valueOf(beginFields, QStringLiteral("timestamp")).toLongLong();
    // With the offset of 5000 applied, the stamp would fall below before, so this line tells the
    // local clock from the file's number. The 5 s in the next check leave time for sending the
    // notice.
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after + 5000);
    // The sign is the service's signature of the other fields with the shared key.
    QMap<QString, QString> signedFields;
    // The map orders the fields by key, so the text to be signed does not depend on the order in
    // which they arrived.
    for (const auto &field : beginFields)
        signedFields.insert(field.first, field.second);
    EXPECT_EQ(valueOf(beginFields, QStringLiteral("sign")),
              totalcommon::hMacSha256(totalcommon::signingText(signedFields), signKey(), false));

    // Posted to the service's address ("/http/domain"), at the two paths.
    const QJsonArray posts = service().events({{QStringLiteral("event"), QStringLiteral("https_request")},
                                               {QStringLiteral("method"), QStringLiteral("POST")}},
                                              m_since);
    QStringList paths;
    for (const QJsonValue &post : posts) {
        paths.append(post.toObject().value(QStringLiteral("path")).toString());
        // Every POST since the start of the test must have gone to the service's own port, not
        // only the two notices.
        EXPECT_EQ(post.toObject().value(QStringLiteral("host")).toString(),
                  QStringLiteral("127.0.0.1:%1").arg(service().httpsPort()));
    }
    EXPECT_TRUE(paths.contains(ScreenRecordProxy::BeginRecordPath)) << paths.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(paths.contains(ScreenRecordProxy::EndRecordPath));
}

TEST_F(ScreenRecord, TheNameFollowsTheOffsetOfThenAndANewRecordingIsANewFileInTheSameFolder)
{
    const struct
    {
        // The offsets of 4000000000 either way lie beyond a signed 32-bit integer and would shift
        // the name by a wrong amount if they were cut down.
        qint64 diff;
    } cases[] = {{0}, {5000}, {-5000}, {-4000000000LL}, {4000000000LL}};
    for (const auto &c : cases) {
        m_recorder->setDiffTimeMsc(c.diff);
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        // The name can be generated without a recording, so the offsets are checked here without
        // the encoders.
        const qint64 number = m_recorder->generateRecordFileName(QStringLiteral(".flv")).chopped(4).toLongLong();
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        EXPECT_GE(number, before - c.diff) << c.diff;
        EXPECT_LE(number, after - c.diff) << c.diff;
    }

    m_recorder->setDiffTimeMsc(0);
    m_recorder->setLiveId(QStringLiteral("live-8102"));
    ASSERT_TRUE(m_recorder->startScrrenRecord());
    const QString first = m_recorder->filePath();
    recordABit();
    ASSERT_TRUE(m_recorder->stopScreenRecord());
    // The file name is a count of milliseconds. Two starts within the same one would share a name,
    // and the second file could not be told from the first.
    testsupport::waitUntil([] { return false; }, 5); // a new millisecond
    ASSERT_TRUE(m_recorder->startScrrenRecord());
    const QString second = m_recorder->filePath();
    recordABit();
    ASSERT_TRUE(m_recorder->stopScreenRecord());
    EXPECT_NE(first, second);
    EXPECT_EQ(QFileInfo(first).absolutePath(), QFileInfo(second).absolutePath());
    EXPECT_TRUE(QFileInfo::exists(first) && QFileInfo::exists(second));
    // Two recordings with a begin and an end notice each.
    EXPECT_EQ(notices(4).size(), 4);
}

TEST_F(ScreenRecord, ASecondStartWhileRecordingKeepsTheRecordingAndAStopWhileIdleSendsNothing)
{
    const QString refusedStop = QStringLiteral("pusher:: stopScreenRecord tkStopScreenRecord failed");
    const int refusals = logLines(refusedStop).size();
    EXPECT_FALSE(m_recorder->stopScreenRecord()) << "idle: the layer has nothing to stop";
    EXPECT_EQ(logLines(refusedStop).size(), refusals + 1);
    EXPECT_FALSE(anyNotice());

    m_recorder->setLiveId(QStringLiteral("live-8103"));
    ASSERT_TRUE(m_recorder->startScrrenRecord());
    const QString path = m_recorder->filePath();
    // Waiting for the begin notice here settles the order: it has arrived before the end notice is
    // sent, so index 1 below is the end.
    ASSERT_EQ(notices(1).size(), 1);
    // After this pause a second start would produce a different name, so the unchanged path below
    // really shows that the first recording was kept.
    testsupport::waitUntil([] { return false; }, 5);
    EXPECT_FALSE(m_recorder->startScrrenRecord());
    EXPECT_TRUE(m_recorder->isRecording());
    EXPECT_EQ(m_recorder->filePath(), path);
    recordABit();
    ASSERT_TRUE(m_recorder->stopScreenRecord());
    const QJsonArray sent = notices(2);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(1).toObject().value(QStringLiteral("file_name")).toString(), QFileInfo(path).fileName());
    // The refused start must not leave a second file behind in the folder.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files).size(), 1);
}

TEST_F(ScreenRecord, ALayerThatRefusesTheStartLeavesItIdleWithoutANotice)
{
    // Another recording holds the layer's recorder.
    const QString other = QDir::temp().filePath(QStringLiteral("pusher-test-other-%1.flv").arg(QCoreApplication::applicationPid()));
    // The layer is called directly, past the recorder under test. A result of zero or below counts
    // as success here.
    ASSERT_LE(NDBroadcast::getInstance()->startRecord(other.toLocal8Bit().constData()), 0);
    m_recorder->setLiveId(QStringLiteral("live-8104"));
    const QString refusedStart = QStringLiteral("pusher:: startScrrenRecord tkStartScreenRecord failed");
    const int refusals = logLines(refusedStart).size();
    EXPECT_FALSE(m_recorder->startScrrenRecord());
    EXPECT_EQ(logLines(refusedStart).size(), refusals + 1);
    EXPECT_FALSE(m_recorder->isRecording());
    // The name is made before the layer is asked and is not taken back on a refusal. A filled
    // fileName is therefore no sign of a recording; isRecording is.
    EXPECT_TRUE(m_recorder->fileName().endsWith(QStringLiteral(".flv"))) << "the new name stays";
    // This recording was started on the layer itself, so TearDown, which asks only the recorder,
    // would not end it.
    EXPECT_LE(NDBroadcast::getInstance()->stopRecord(), 0);
    QFile::remove(other);
    EXPECT_FALSE(anyNotice());
}

TEST_F(ScreenRecord, AFileThatVanishedIsReportedWithTheSizeZero)
{
    m_recorder->setLiveId(QStringLiteral("live-8105"));
    ASSERT_TRUE(m_recorder->startScrrenRecord());
    recordABit();
    // The file is removed while the layer is still writing to it, so at the stop there is nothing
    // left to measure.
    ASSERT_TRUE(QFile::remove(m_recorder->filePath()));
    // A missing file does not make the stop fail: the end notice still goes out, signed and with a
    // size of 0.
    ASSERT_TRUE(m_recorder->stopScreenRecord());
    const QJsonArray sent = notices(2);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(1).toObject().value(QStringLiteral("file_size")).toString(), QStringLiteral("0"));
    EXPECT_TRUE(sent.at(1).toObject().value(QStringLiteral("sign_ok")).toBool());
}

TEST_F(ScreenRecord, ALiveIdThatIsNoPlainNameOrAFolderThatCannotBeMadeGivesNoRecording)
{
    // Where the id "../escaped" would lead if it were simply joined to the root: a neighbour of
    // the recordings' folder. Nothing may exist there afterwards.
    const QString outside = QFileInfo(ScreenRecordManager::recordingsRoot() + QStringLiteral("../escaped")).absoluteFilePath();
    const QString noPlainName = QStringLiteral("pusher:createScreenRecordLocation live id is no plain name");
    const QString noLocation = QStringLiteral("pusher:: startScrrenRecord createScreenRecordLocation failed");
    const int refusals = logLines(noPlainName).size(), failures = logLines(noLocation).size();
    for (const QString &liveId : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../escaped"),
                                  QStringLiteral("a/b"), QStringLiteral("a\\b")}) {
        SCOPED_TRACE(liveId.toStdString());
        m_recorder->setLiveId(liveId);
        EXPECT_FALSE(m_recorder->startScrrenRecord());
        EXPECT_FALSE(m_recorder->isRecording());
    }
    EXPECT_FALSE(QFileInfo::exists(outside));
    // Each of the six ids leaves two lines, one from the check of the name and one from the start
    // that gives up because of it.
    EXPECT_EQ(logLines(noPlainName).size(), refusals + 6);
    EXPECT_EQ(logLines(noLocation).size(), failures + 6);

    // The recordings' root is a file: the folder cannot be made.
    const QString root = ScreenRecordManager::recordingsRoot();
    // SetUp removed the root and its parent may not exist either, so the parent is made first.
    // Cutting the last character takes off the closing slash and turns the folder's path into a
    // file's.
    QDir().mkpath(QFileInfo(root.chopped(1)).absolutePath());
    QFile blocker(root.chopped(1));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // This id is a plain name, so it passes the first check and the failure comes from making the
    // folder.
    m_recorder->setLiveId(QStringLiteral("live-8106"));
    const int mkpathFailures = logLines(QStringLiteral("pusher:createScreenRecordLocation mkpath failed")).size();
    EXPECT_FALSE(m_recorder->startScrrenRecord());
    EXPECT_EQ(logLines(QStringLiteral("pusher:createScreenRecordLocation mkpath failed")).size(), mkpathFailures + 1);
    // The removal of the folder in SetUp does not delete a plain file of that name. Left behind,
    // it would block the recordings of the tests that follow.
    QFile::remove(root.chopped(1));
    EXPECT_FALSE(anyNotice());
}

TEST_F(ScreenRecord, TheEndNoticesSizeIsInMebibytesAsTheServiceReceivesIt)
{
    const struct
    {
        qint64 bytes;
        const char *text;
    } cases[] = {{1048576, "1"}, {1572864, "1.5"}, {123456789, "117.738"}, {10, "9.53674e-06"}, {0, "0"}};
    ScreenRecordProxy proxy;
    // The size is passed in as a number, so no file of that length has to exist. Every notice
    // carries the same live id and file name and differs in its size alone.
    for (const auto &c : cases)
        proxy.notifyEndRecord(QStringLiteral("live-8107"), QStringLiteral("1700000000000.flv"), c.bytes);
    const QJsonArray sent = notices(int(std::size(cases)));
    ASSERT_EQ(sent.size(), int(std::size(cases)));
    QStringList received;
    for (const QJsonValue &notice : sent) {
        received.append(notice.toObject().value(QStringLiteral("file_size")).toString());
        EXPECT_TRUE(notice.toObject().value(QStringLiteral("sign_ok")).toBool());
    }
    QStringList expected;
    for (const auto &c : cases)
        expected.append(QLatin1String(c.text));
    // The notices may arrive in any order: each is a request of its own.
    received.sort();
    // Both lists are sorted as text, so "1.5" and "117.738" may stand in an unusual order, but it
    // is the same one on both sides.
    expected.sort();
    EXPECT_EQ(received, expected);
}

TEST_F(ScreenRecord, ALiveIdWithFormCharactersStaysOneSignedValue)
{
    ScreenRecordProxy proxy;
    // Put into a form body without escaping, this id would end at "live 8108" and add a second
    // file_name of "x.flv". The checks below show that the service gets the whole id and the true
    // file name.
    proxy.notifyBeginRecord(QStringLiteral("live 8108&file_name=x.flv"), QStringLiteral("1700000000000.flv"));
    const QJsonArray sent = notices(1);
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject notice = sent.at(0).toObject();
    EXPECT_TRUE(notice.value(QStringLiteral("sign_ok")).toBool()) << notice.value(QStringLiteral("error")).toString().toStdString();
    EXPECT_EQ(notice.value(QStringLiteral("live_id")).toString(), QStringLiteral("live 8108&file_name=x.flv"));
    EXPECT_EQ(notice.value(QStringLiteral("file_name")).toString(), QStringLiteral("1700000000000.flv"));
}
