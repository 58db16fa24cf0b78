// The lessons' uploads against the classroom service's object store over TLS: real recordings
// sent part by part and compared with the assembled objects; a failing part, the failure limit,
// a dropped connection, a listing over pages, a stop aborting at the service, a lesson started
// twice, expired credentials and an upload id too long for the worker.
#include "clipferrytestsupport.h"
#include "ossmanager.h"
#include "screenrecordscanner.h"

#include <corekit/totalcommon.h>

#include <testsupport/messagelog.h>
#include <testsupport/qtprinters.h>
#include <testsupport/waituntil.h>

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using clipferrytest::control;
using clipferrytest::makeRecording;
using clipferrytest::service;

// Asks the service for a new set of credentials and copies the reply field by field. A key absent
// from the reply becomes an empty string, or 0 for the duration, so a bad reply shows up later as
// a failing upload and not here.
ClipFerry::OssInfo issuedCredentials()
{
    const QJsonObject issued = control(QStringLiteral("oss_issue")).value(QStringLiteral("credentials")).toObject();
    ClipFerry::OssInfo info;
    info.endPoint = issued.value(QStringLiteral("end_point")).toString();
    info.accessKeyId = issued.value(QStringLiteral("access_key_id")).toString();
    info.accessKeySecret = issued.value(QStringLiteral("access_key_secret")).toString();
    info.bucketName = issued.value(QStringLiteral("bucket_name")).toString();
    info.securityToken = issued.value(QStringLiteral("security_token")).toString();
    info.durationSeconds = issued.value(QStringLiteral("duration_seconds")).toInt();
    info.bucketDomain = issued.value(QStringLiteral("bucket_domain")).toString();
    return info;
}

// Reads the whole file into memory and gives its MD5 as lower-case hex, the form compared with the
// store's "md5" field. A file that can't be opened is recorded as a failure, but the function
// still returns: gtest's ASSERT macros can't be used where a value is returned.
QString md5Of(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex());
}

// Each test arranges the store's behaviour through control(), queues a scanned lesson on the
// manager, and then judges the run from three sides: the manager's signals caught by the spies,
// the requests the store recorded since m_since, and the debug lines.
class OssUploadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        service(); // its CA is in the "ca" folder before the kit reads it
        // The reset comes before the sequence number is read and before the credentials are
        // issued, so the test's event queries begin after it and the credentials belong to the new
        // state.
        control(QStringLiteral("oss_reset"));
        clipferrytest::cleanRecordings();
        m_since = service().nextSeq();
        m_credentials = issuedCredentials();
        m_manager = std::make_unique<OssManager>();
        // Set before any lesson is queued; the expiry test replaces them later on the same
        // manager.
        m_manager->setOssInfo(m_credentials);
        // The spies are attached before the first upload, so no signal of a test can be missed.
        m_started = std::make_unique<QSignalSpy>(m_manager.get(), &OssManager::sigStartUpload);
        m_uploaded = std::make_unique<QSignalSpy>(m_manager.get(), &OssManager::sigFileUploaded);
        m_percent = std::make_unique<QSignalSpy>(m_manager.get(), &OssManager::sigUploadPercent);
    }
    void TearDown() override
    {
        // Nothing of the credentials in any debug line, log line or record of the run.
        const QStringList places[] = {m_debug.lines() + m_debug.warnings(), clipferrytest::logFileLines(),
                                      clipferrytest::reportRows()};
        for (const QStringList &lines : places) {
            // Looks for the issued set kept in m_credentials, which stays the same even when a
            // test has given the manager other values.
            for (const QString &secret : {m_credentials.accessKeyId, m_credentials.accessKeySecret,
                                          m_credentials.securityToken})
                EXPECT_TRUE(lines.filter(secret).isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
        }
        // The manager is destroyed before the recordings are removed from under it. The spies live
        // on a little longer, which Qt allows: a destroyed sender drops its connections.
        m_manager.reset();
        clipferrytest::cleanRecordings();
    }

    // Scans with a scanner of its own and returns a copy, so the folder is a snapshot: files
    // removed or added afterwards don't change it. A failed scan is recorded and leaves a default
    // folder to be returned.
    ClipFerry::ScreenRecordFolder scanned(const QString &liveId)
    {
        ScreenRecordScanner scanner;
        EXPECT_TRUE(scanner.scanLive(liveId));
        ClipFerry::ScreenRecordFolder folder;
        EXPECT_TRUE(scanner.findFolder(liveId, folder));
        return folder;
    }
    // Counts results of either outcome, so a caller still has to check the success flag. The
    // comparison is "at least"; a test that needs an exact number checks the size itself. After
    // m_uploaded->clear() the count starts again from zero.
    bool waitForResults(int count, int timeoutMs = 30000)
    {
        return testsupport::waitUntil([&] { return m_uploaded->size() >= count; }, timeoutMs);
    }
    // The file sits at a different place in each signal: argument 0 of sigStartUpload, 1 of
    // sigFileUploaded and 2 of sigUploadPercent. A wrong index gives a default file with an empty
    // name, not an error.
    ClipFerry::ScreenRecordFileInfo fileAt(const QSignalSpy &spy, int i, int argument) const
    {
        return spy.at(i).at(argument).value<ClipFerry::ScreenRecordFileInfo>();
    }
    // The store's record of the requests on an object since the test began.
    QJsonArray storeRequests(const QString &key, const QString &op) const
    {
        return service().events({{QStringLiteral("event"), QStringLiteral("oss_request")},
                                 {QStringLiteral("key"), key}, {QStringLiteral("op"), op}},
                                m_since);
    }
    // If the reply has no such object, the result is an empty JSON object: "parts" then reads as 0
    // and "md5" as an empty string. A check of zero parts therefore proves nothing without the
    // check of the MD5 beside it.
    QJsonObject object(const QString &key) const
    {
        return control(QStringLiteral("oss_object"), {{QStringLiteral("key"), key}}).value(QStringLiteral("object")).toObject();
    }
    // One argument (0 the percentage, 1 the part's bytes) of the file's progress reports, in order.
    QList<qlonglong> progressOf(const QString &fileName, int argument) const
    {
        QList<qlonglong> out;
        // One spy collects the reports of all files, so they are picked out by file name; the
        // order of arrival is kept.
        for (int i = 0; i < m_percent->size(); ++i) {
            if (fileAt(*m_percent, i, 2).fileName == fileName)
                out.append(m_percent->at(i).at(argument).toLongLong());
        }
        return out;
    }
    QList<qlonglong> percentsOf(const QString &fileName) const { return progressOf(fileName, 0); }

    // Declared first, so it exists before SetUp makes the manager and is destroyed after it.
    testsupport::MessageLog m_debug;
    // The service's next sequence number at the start of the test; passed to each event query to
    // leave earlier tests' requests out.
    int m_since = 0;
    ClipFerry::OssInfo m_credentials;
    // Made in SetUp and not as a plain member, because service() has to put its CA in place first.
    std::unique_ptr<OssManager> m_manager;
    std::unique_ptr<QSignalSpy> m_started;
    std::unique_ptr<QSignalSpy> m_uploaded;
    std::unique_ptr<QSignalSpy> m_percent;
};

// The three sizes cover the edges of the 102400-byte part. 250000 bytes make 102400 + 102400 +
// 45200; exactly 102400 make one part with no empty one after it; 0 bytes make no part at all.
TEST_F(OssUploadTest, FilesOfSeveralPartsOnePartAndNoneOneAfterTheOther)
{
    const QString big = makeRecording(QStringLiteral("lesson-1"), QStringLiteral("1700000000001.flv"), 250000);
    const QString one = makeRecording(QStringLiteral("lesson-1"), QStringLiteral("1700000000002.flv"), 102400);
    const QString none = makeRecording(QStringLiteral("lesson-1"), QStringLiteral("1700000000003.flv"), 0);
    m_manager->uploadLesson(scanned(QStringLiteral("lesson-1")));
    // One result per file. The wait is an ASSERT because the checks below read the spies by index.
    ASSERT_TRUE(waitForResults(3));

    QStringList started, results;
    for (int i = 0; i < m_started->size(); ++i)
        started.append(fileAt(*m_started, i, 0).fileName);
    for (int i = 0; i < m_uploaded->size(); ++i) {
        EXPECT_TRUE(m_uploaded->at(i).at(0).toBool());
        results.append(fileAt(*m_uploaded, i, 1).fileName);
    }
    const QStringList names{QStringLiteral("1700000000001.flv"), QStringLiteral("1700000000002.flv"),
                            QStringLiteral("1700000000003.flv")};
    EXPECT_EQ(started, names);
    EXPECT_EQ(results, names);
    // Percentages are cut, not rounded: 102400 of 250000 is 40.96 and gives 40, 204800 is 81.92
    // and gives 81, and the last part gives 100.
    EXPECT_EQ(percentsOf(names[0]), (QList<qlonglong>{40, 81, 100}));
    EXPECT_EQ(progressOf(names[0], 1), (QList<qlonglong>{102400, 102400, 45200}));
    EXPECT_EQ(percentsOf(names[1]), (QList<qlonglong>{100}));
    // With no part sent there is no progress report, so an empty file goes from its start signal
    // straight to its result.
    EXPECT_TRUE(percentsOf(names[2]).isEmpty());

    const QStringList paths{big, one, none};
    const int parts[] = {3, 1, 0};
    for (int i = 0; i < 3; ++i) {
        // The object's key is the live id, a slash and the file name.
        const QJsonObject stored = object(QStringLiteral("lesson-1/") + names[i]);
        EXPECT_EQ(stored.value(QStringLiteral("md5")).toString(), md5Of(paths[i])) << names[i].toStdString();
        EXPECT_EQ(stored.value(QStringLiteral("parts")).toInt(), parts[i]);
    }
    // The empty file is initiated and completed like the others, which makes three of each, while
    // the parts add up to 3 + 1 + 0 = 4.
    EXPECT_EQ(m_debug.lines().filter(QStringLiteral("Init multipart upload succeeded, upload_id:")).size(), 3);
    EXPECT_EQ(m_debug.lines().filter(QStringLiteral("Multipart upload part from file succeeded ********")).size(), 4);
    EXPECT_EQ(m_debug.lines().filter(QStringLiteral("Complete multipart upload from file succeeded upload id:")).size(), 3);
}

TEST_F(OssUploadTest, APartFailingTwiceIsSentAgainUnderItsNumber)
{
    // Three parts, so the failing second one has a neighbour on each side to show that only it is
    // repeated.
    const QString path = makeRecording(QStringLiteral("lesson-2"), QStringLiteral("1.flv"), 250000);
    control(QStringLiteral("oss_fail_part"), {{QStringLiteral("part"), 2}, {QStringLiteral("times"), 2}});
    m_manager->uploadLesson(scanned(QStringLiteral("lesson-2")));
    ASSERT_TRUE(waitForResults(1));
    EXPECT_TRUE(m_uploaded->at(0).at(0).toBool());
    // Each request becomes "part:status". The store records the part as a string and the status as
    // a number, and QJsonValue converts neither into the other, hence the two different reads.
    QStringList parts;
    for (const QJsonValue &request : storeRequests(QStringLiteral("lesson-2/1.flv"), QStringLiteral("upload_part")))
        parts.append(request.toObject().value(QStringLiteral("part")).toString() + QLatin1Char(':')
                     + QString::number(request.toObject().value(QStringLiteral("status")).toInt()));
    // Part 3 goes out only after part 2 has been accepted; the two failures don't use up a part
    // number.
    EXPECT_EQ(parts, (QStringList{QStringLiteral("1:200"), QStringLiteral("2:500"), QStringLiteral("2:500"),
                                  QStringLiteral("2:200"), QStringLiteral("3:200")}));
    // The same values as without failures: a failed attempt makes no progress report.
    EXPECT_EQ(percentsOf(QStringLiteral("1.flv")), (QList<qlonglong>{40, 81, 100}));
    EXPECT_EQ(m_debug.lines().filter(QStringLiteral("Multipart upload part from file failed ********")).size(), 2);
    EXPECT_EQ(m_debug.lines().filter(QStringLiteral("InternalError--------")).size(), 2);
    EXPECT_EQ(object(QStringLiteral("lesson-2/1.flv")).value(QStringLiteral("md5")).toString(), md5Of(path));
}

// Four failures are one more than the worker makes up for: the preceding test's file survives two,
// and here the fourth attempt is the last. The file then reports failure once, and 2.flv is never
// started.
TEST_F(OssUploadTest, TheFourthFailureInARowEndsTheFileAndTheLesson)
{
    makeRecording(QStringLiteral("lesson-3"), QStringLiteral("1.flv"), 1000);
    makeRecording(QStringLiteral("lesson-3"), QStringLiteral("2.flv"), 1000);
    control(QStringLiteral("oss_fail_part"), {{QStringLiteral("part"), 1}, {QStringLiteral("times"), 4}});
    m_manager->uploadLesson(scanned(QStringLiteral("lesson-3")));
    ASSERT_TRUE(waitForResults(1));
    testsupport::waitUntil([] { return false; }, 500); // nothing more follows
    ASSERT_EQ(m_uploaded->size(), 1);
    EXPECT_FALSE(m_uploaded->at(0).at(0).toBool());
    EXPECT_EQ(m_started->size(), 1) << "no further file of the failed lesson";
    EXPECT_EQ(storeRequests(QStringLiteral("lesson-3/1.flv"), QStringLiteral("upload_part")).size(), 4);
    // A failed file stops before the listing and the completion, so no object is put together from
    // missing parts.
    EXPECT_TRUE(storeRequests(QStringLiteral("lesson-3/1.flv"), QStringLiteral("list_parts")).isEmpty());
    EXPECT_TRUE(storeRequests(QStringLiteral("lesson-3/1.flv"), QStringLiteral("complete")).isEmpty());
    // Three lines for four failed requests: the failure that ends the file doesn't write this one.
    EXPECT_EQ(m_debug.lines().filter(QStringLiteral("Multipart upload part from file failed ********")).size(), 3);
}

TEST_F(OssUploadTest, ADroppedConnectionDuringAPartIsAFailureThatIsSentAgain)
{
    // 300000 bytes make parts of 102400, 102400 and 95200, so the connection is lost in the middle
    // of the file.
    const QString path = makeRecording(QStringLiteral("lesson-4"), QStringLiteral("1.flv"), 300000);
    control(QStringLiteral("oss_drop_part"), {{QStringLiteral("part"), 2}, {QStringLiteral("times"), 1}});
    m_manager->uploadLesson(scanned(QStringLiteral("lesson-4")));
    ASSERT_TRUE(waitForResults(1));
    EXPECT_TRUE(m_uploaded->at(0).at(0).toBool());
    EXPECT_EQ(service().events({{QStringLiteral("event"), QStringLiteral("oss_part_dropped")}}, m_since).size(), 1);
    // A lost connection gives no answer from the store, so the line carries the client's own error
    // code, where a refused part carries the store's "InternalError".
    EXPECT_EQ(m_debug.lines().filter(QStringLiteral("HttpIoError--------")).size(), 1);
    EXPECT_EQ(object(QStringLiteral("lesson-4/1.flv")).value(QStringLiteral("md5")).toString(), md5Of(path));
}

// The store gives two parts a page, as a real one gives 1000 for a file of more than 1000 parts.
TEST_F(OssUploadTest, TheListingGoesOverSeveralPages)
{
    // 511993 bytes: four full parts and a last one of 102393.
    const QString path = makeRecording(QStringLiteral("lesson-5"), QStringLiteral("1.flv"), 5 * 102400 - 7);
    control(QStringLiteral("oss_set"), {{QStringLiteral("list_page_cap"), 2}});
    m_manager->uploadLesson(scanned(QStringLiteral("lesson-5")));
    ASSERT_TRUE(waitForResults(1));
    EXPECT_TRUE(m_uploaded->at(0).at(0).toBool());
    // Five parts at two a page need three requests, for 2, 2 and 1 parts. Stopping after the first
    // page would complete the object with two parts, which the part count and the MD5 below would
    // show.
    EXPECT_EQ(storeRequests(QStringLiteral("lesson-5/1.flv"), QStringLiteral("list_parts")).size(), 3);
    const QJsonObject stored = object(QStringLiteral("lesson-5/1.flv"));
    EXPECT_EQ(stored.value(QStringLiteral("parts")).toInt(), 5);
    EXPECT_EQ(stored.value(QStringLiteral("md5")).toString(), md5Of(path));
}

TEST_F(OssUploadTest, StopAbortsTheUploadAtTheService)
{
    // 400000 bytes make four parts, so at the stop there is still work left; the second file shows
    // whether the lesson goes on.
    makeRecording(QStringLiteral("lesson-6"), QStringLiteral("1.flv"), 400000);
    makeRecording(QStringLiteral("lesson-6"), QStringLiteral("2.flv"), 1000);
    // Holding part 2 back for 1500 ms leaves time to call stopLesson while the upload is certainly
    // unfinished.
    control(QStringLiteral("oss_delay_part"), {{QStringLiteral("part"), 2}, {QStringLiteral("delay_ms"), 1500}});
    m_manager->uploadLesson(scanned(QStringLiteral("lesson-6")));
    // The first progress report means that part 1 is done and part 2 is next or on its way.
    ASSERT_TRUE(testsupport::waitUntil([&] { return m_percent->size() == 1; }));
    m_manager->stopLesson(QStringLiteral("lesson-6"));
    // Stopping a lesson that was never queued must have no effect on the others.
    m_manager->stopLesson(QStringLiteral("no-such-lesson"));
    ASSERT_TRUE(waitForResults(1));
    EXPECT_FALSE(m_uploaded->at(0).at(0).toBool());

    // Read straight after the result without waiting, so the abort has to reach the store before
    // the failure is reported.
    const QJsonObject status = control(QStringLiteral("oss_status"));
    const QJsonArray aborted = status.value(QStringLiteral("aborted")).toArray();
    ASSERT_EQ(aborted.size(), 1);
    EXPECT_EQ(aborted.at(0).toObject().value(QStringLiteral("key")).toString(), QStringLiteral("lesson-6/1.flv"));
    for (const QJsonValue &open : status.value(QStringLiteral("uploads")).toArray())
        EXPECT_NE(open.toObject().value(QStringLiteral("key")).toString(), QStringLiteral("lesson-6/1.flv"));
    EXPECT_TRUE(storeRequests(QStringLiteral("lesson-6/1.flv"), QStringLiteral("complete")).isEmpty());
    // Polled, since the line may reach the log file later than the signal reaches the test.
    EXPECT_TRUE(testsupport::waitUntil([] {
        return clipferrytest::logFileLines().filter(QStringLiteral("Abort multipart upload succeeded")).size() == 1;
    }));
    EXPECT_TRUE(m_debug.has(QStringLiteral("Abort multipart upload succeeded, upload id:")));
    // Half a second in which a wrongly continued lesson would start 2.flv.
    testsupport::waitUntil([] { return false; }, 500);
    EXPECT_EQ(m_started->size(), 1) << "a stopped lesson starts no further file";
}

// Queued twice: every later file is announced for each queued copy and uploaded once.
TEST_F(OssUploadTest, ALessonStartedTwiceUploadsItsLaterFilesOnce)
{
    const QString first = makeRecording(QStringLiteral("lesson-7"), QStringLiteral("1.flv"), 250000);
    const QString second = makeRecording(QStringLiteral("lesson-7"), QStringLiteral("2.flv"), 250000);
    // One snapshot is queued twice, so both copies hold the same two files.
    const ClipFerry::ScreenRecordFolder folder = scanned(QStringLiteral("lesson-7"));
    m_manager->uploadLesson(folder);
    m_manager->uploadLesson(folder);
    // 1.flv is completed twice, once for each copy, but 2.flv only once. Waiting for the store's
    // records and not for a number of signals keeps the test independent of how the two copies
    // interleave.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return storeRequests(QStringLiteral("lesson-7/2.flv"), QStringLiteral("complete")).size() == 1
               && storeRequests(QStringLiteral("lesson-7/1.flv"), QStringLiteral("complete")).size() == 2;
    }, 30000));
    // The store may record a completion before its signal is delivered here; the pause lets late
    // signals, and any unwanted second upload, arrive.
    testsupport::waitUntil([] { return false; }, 500);
    int secondResults = 0, secondStarts = 0;
    for (int i = 0; i < m_uploaded->size(); ++i) {
        EXPECT_TRUE(m_uploaded->at(i).at(0).toBool());
        secondResults += fileAt(*m_uploaded, i, 1).fileName == QStringLiteral("2.flv") ? 1 : 0;
    }
    for (int i = 0; i < m_started->size(); ++i)
        secondStarts += fileAt(*m_started, i, 0).fileName == QStringLiteral("2.flv") ? 1 : 0;
    EXPECT_EQ(secondResults, 1);
    // Two or more, as only the lower bound is fixed: one announcement for each queued copy.
    EXPECT_GE(secondStarts, 2);
    // A single initiation shows that the second copy was skipped from the outset and not merely
    // dropped before completion.
    EXPECT_EQ(storeRequests(QStringLiteral("lesson-7/2.flv"), QStringLiteral("initiate")).size(), 1);
    EXPECT_EQ(object(QStringLiteral("lesson-7/1.flv")).value(QStringLiteral("md5")).toString(), md5Of(first));
    EXPECT_EQ(object(QStringLiteral("lesson-7/2.flv")).value(QStringLiteral("md5")).toString(), md5Of(second));
}

TEST_F(OssUploadTest, ExpiredCredentialsFailTheInitiation)
{
    makeRecording(QStringLiteral("lesson-8"), QStringLiteral("1.flv"), 1000);
    // Only this test's key is expired, after the manager has received it, so the refusal comes
    // with the first request.
    control(QStringLiteral("oss_expire"), {{QStringLiteral("access_key_id"), m_credentials.accessKeyId}});
    m_manager->uploadLesson(scanned(QStringLiteral("lesson-8")));
    ASSERT_TRUE(waitForResults(1));
    EXPECT_FALSE(m_uploaded->at(0).at(0).toBool());
    EXPECT_TRUE(m_debug.has(QStringLiteral("SecurityTokenExpired   ")));
    EXPECT_TRUE(storeRequests(QStringLiteral("lesson-8/1.flv"), QStringLiteral("upload_part")).isEmpty());

    // Credentials that never came (empty values) fail the same way.
    m_uploaded->clear();
    // The new values apply to the next lesson queued; the manager need not be made anew, and a
    // lesson that failed can be queued again.
    m_manager->setOssInfo(ClipFerry::OssInfo());
    m_manager->uploadLesson(scanned(QStringLiteral("lesson-8")));
    ASSERT_TRUE(waitForResults(1));
    EXPECT_FALSE(m_uploaded->at(0).at(0).toBool());
}

TEST_F(OssUploadTest, AnUploadIdTooLongForTheBufferFailsAsTheInitiation)
{
    makeRecording(QStringLiteral("lesson-9"), QStringLiteral("1.flv"), 1000);
    // An id of 1024 bytes leaves no room for the terminating NUL. It has to be refused whole: a
    // shortened id would name no upload at the store, so no part may follow.
    control(QStringLiteral("oss_set"), {{QStringLiteral("upload_id_length"), 1024}});
    m_manager->uploadLesson(scanned(QStringLiteral("lesson-9")));
    ASSERT_TRUE(waitForResults(1));
    EXPECT_FALSE(m_uploaded->at(0).at(0).toBool());
    EXPECT_TRUE(storeRequests(QStringLiteral("lesson-9/1.flv"), QStringLiteral("upload_part")).isEmpty());

    m_uploaded->clear();
    // One byte less is the longest id that works, which pins the limit from both sides.
    control(QStringLiteral("oss_set"), {{QStringLiteral("upload_id_length"), 1023}});
    m_manager->uploadLesson(scanned(QStringLiteral("lesson-9")));
    ASSERT_TRUE(waitForResults(1));
    EXPECT_TRUE(m_uploaded->at(0).at(0).toBool()) << "1023 bytes and the NUL fit";
}

TEST_F(OssUploadTest, ARecordingGoneSinceTheScanFailsInsteadOfCompletingEmpty)
{
    const QString path = makeRecording(QStringLiteral("lesson-10"), QStringLiteral("1.flv"), 1000);
    const ClipFerry::ScreenRecordFolder folder = scanned(QStringLiteral("lesson-10"));
    // Removed after the scan, so the manager still gets a record of the file. Read as empty, it
    // would take the path of the zero-byte recording, which completes with no parts and reports
    // success.
    QFile::remove(path);
    m_manager->uploadLesson(folder);
    ASSERT_TRUE(waitForResults(1));
    EXPECT_FALSE(m_uploaded->at(0).at(0).toBool());
    EXPECT_TRUE(storeRequests(QStringLiteral("lesson-10/1.flv"), QStringLiteral("complete")).isEmpty());
}

} // namespace
