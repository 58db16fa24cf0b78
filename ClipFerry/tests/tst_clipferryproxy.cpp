// The request proxy against the classroom service over TLS: each request's address or body in
// order and signed as the service checks it; no credentials in the log file, "log.db" or the
// debug output; both parsers on the service's replies and failures.
#include "clipferryproxy.h"
#include "clipferrytestsupport.h"

#include <testsupport/messagelog.h>
#include <testsupport/qtprinters.h>
#include <testsupport/waituntil.h>

#include <wirelink/wirelink.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace {

using clipferrytest::control;
using clipferrytest::service;

// Drives ClipFerryProxy against the running classroom service and checks both ends: what the
// service recorded of each request, and what the proxy's two signals delivered. The fixture gives
// each test a new proxy with a spy on each signal, and notes the service's event number so that
// earlier requests stay out of the results. Replies are shaped through control requests before the
// proxy sends its own. Where no signal is due, the tests wait for a log or debug line instead.
const QString LiveInfoPath = QStringLiteral("/proxy/api/i/screen-record/live-info");
const QString OssTokenPath = QStringLiteral("/i/oss-token/get");

using testsupport::fieldsOf;
using testsupport::keysOf;

// The first field of that name, or a null string when there is none. A null string equals an empty
// one, so the tests check the presence of fields through keysOf().
QString valueOf(const QList<QPair<QString, QString>> &fields, const QString &key)
{
    for (const auto &field : fields) {
        if (field.first == key)
            return field.second;
    }
    return QString();
}

// Common ground of the proxy tests: a reset service, a new proxy and its spies. The spies are
// declared after the proxy and so are destroyed before it.
class ClipFerryProxyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Makes sure that the service runs before anything else asks for its address or its event
        // number.
        service();
        control(QStringLiteral("https_reset"));
        control(QStringLiteral("record_reset"));
        WireLink::client_serverIp = service().httpsUrl();
        // Read after the resets and before the proxy exists, so every request of this test's proxy
        // lies in the range.
        m_since = service().nextSeq();
        m_proxy = std::make_unique<ClipFerryProxy>();
        // Both spies are connected before any request goes out, so no answer can be missed.
        m_ossSpy = std::make_unique<QSignalSpy>(m_proxy.get(), &ClipFerryProxy::sigOssInfo);
        m_lessonSpy = std::make_unique<QSignalSpy>(m_proxy.get(), &ClipFerryProxy::sigLessonInfo);
    }
    // A test may point the proxy at an address that fails; this puts the service's own back for
    // whatever follows.
    void TearDown() override { WireLink::client_serverIp = service().httpsUrl(); }

    // The service's record of the requests on a path since the test began, in order.
    QJsonArray requests(const QString &path) const
    {
        return service().events({{QStringLiteral("event"), QStringLiteral("https_request")},
                                 {QStringLiteral("path"), path}},
                                m_since);
    }
    // Waits until the proxy has handled n answers that it writes to the debug output.
    bool handled(const testsupport::MessageLog &log, int n) const
    {
        // The count runs from the creation of the log, not from the call. A caller that has
        // already had answers adds their number to n.
        return testsupport::waitUntil([&] { return log.lines().filter(QStringLiteral("--------")).size() >= n; });
    }
    static bool logHas(const QString &line)
    {
        // Polls for up to five seconds, and looks through all of the process's log files, not just
        // what this test wrote.
        return testsupport::waitUntil([&] { return clipferrytest::logFileLines().filter(line).size() > 0; }, 5000);
    }
    // Sets the service's reply to the next request on the path. It serves one request: after the
    // forced "L1" reply below, the following request gets the service's own answer again.
    void force(const QString &path, const QJsonObject &reply)
    {
        QJsonObject args = reply;
        args.insert(QStringLiteral("path"), path);
        control(QStringLiteral("https_force"), args);
    }
    // Argument 0 of the signal is the success flag and argument 1 the record. The caller must have
    // waited for answer i, since at() does not accept an index past the end.
    ClipFerry::LessonInfo lessonAt(int i) const { return m_lessonSpy->at(i).at(1).value<ClipFerry::LessonInfo>(); }

    int m_since = 0;
    std::unique_ptr<ClipFerryProxy> m_proxy;
    std::unique_ptr<QSignalSpy> m_ossSpy;
    std::unique_ptr<QSignalSpy> m_lessonSpy;
};

TEST_F(ClipFerryProxyTest, EachRequestSignedAsTheServiceChecksIt)
{
    // The live id holds a space, "&" and "=", and the course name a non-ASCII character, so any
    // slip in the encoding or signing shows.
    control(QStringLiteral("record_lesson"),
            {{QStringLiteral("live_id"), QStringLiteral("rec 1&user_id=2")}, {QStringLiteral("course_name"), QStringLiteral("Reading 中")},
             {QStringLiteral("begin_time"), QStringLiteral("2024-03-01T08:00:00.000Z")},
             {QStringLiteral("permit_upload"), false},
             {QStringLiteral("files"), QJsonArray{QJsonObject{{QStringLiteral("file_name"), QStringLiteral("1.flv")},
                                                              {QStringLiteral("status"), 2}},
                                                  QJsonObject{{QStringLiteral("file_name"), QStringLiteral("2.flv")}, {QStringLiteral("status"), 1}}}}});
    // Lower bound for the timestamp that the first request carries, checked further down.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();

    m_proxy->requestOssInfo();
    ASSERT_TRUE(m_ossSpy->wait(20000));
    const ClipFerry::OssInfo oss = m_ossSpy->at(0).at(0).value<ClipFerry::OssInfo>();
    const QJsonObject store = control(QStringLiteral("oss_status"));
    EXPECT_EQ(oss.endPoint, store.value(QStringLiteral("url")).toString());
    EXPECT_EQ(oss.bucketName, store.value(QStringLiteral("bucket")).toString());
    // The domain is not a field of its own in the store's status: it is the address, a slash and
    // the bucket name.
    EXPECT_EQ(oss.bucketDomain, oss.endPoint + QLatin1Char('/') + oss.bucketName);
    EXPECT_EQ(oss.durationSeconds, 3600);
    EXPECT_FALSE(oss.accessKeyId.isEmpty() || oss.accessKeySecret.isEmpty() || oss.securityToken.isEmpty());

    m_proxy->requestLessonInfo(QStringLiteral("rec 1&user_id=2"));
    ASSERT_TRUE(m_lessonSpy->wait(20000));
    ASSERT_TRUE(m_lessonSpy->at(0).at(0).toBool());
    const ClipFerry::LessonInfo lesson = lessonAt(0);
    EXPECT_EQ(lesson.liveId, QStringLiteral("rec 1&user_id=2"));
    EXPECT_EQ(lesson.courseName, QStringLiteral("Reading 中"));
    EXPECT_EQ(lesson.beginTime, QStringLiteral("2024-03-01T08:00:00.000Z"));
    EXPECT_FALSE(lesson.permitUpload);
    EXPECT_EQ(lesson.fileList, (QList<QPair<QString, int>>{{QStringLiteral("1.flv"), 2}, {QStringLiteral("2.flv"), 1}}));
    // These three fields are not among those given to the service above; they start at zero and
    // false.
    EXPECT_EQ(lesson.status, 0);
    EXPECT_EQ(lesson.uploadPercent, 0);
    EXPECT_FALSE(lesson.uploaded);

    m_proxy->notifyUpload(QStringLiteral("rec 1&user_id=2"), QStringLiteral("1700000000000.flv"), 2, oss.bucketDomain);
    // No spy watches the notice, so the test asks the service until the notice has arrived.
    ASSERT_TRUE(testsupport::waitUntil([] {
        return control(QStringLiteral("upload_notices")).value(QStringLiteral("notices")).toArray().size() == 1;
    }));
    const QJsonObject notice = control(QStringLiteral("upload_notices")).value(QStringLiteral("notices")).toArray().at(0).toObject();
    // The service's own verdict on the signature; its error text is printed when it refuses.
    EXPECT_TRUE(notice.value(QStringLiteral("sign_ok")).toBool()) << notice.value(QStringLiteral("error")).toString().toStdString();

    // The three requests in order, each with its parameters by name and "sign" last.
    const QJsonArray all = service().events({{QStringLiteral("event"), QStringLiteral("https_request")}}, m_since);
    QStringList paths;
    for (const QJsonValue &event : all)
        paths.append(event.toObject().value(QStringLiteral("path")).toString());
    // Exactly these three, in this order; the checks below pick the requests by their index and
    // depend on it.
    EXPECT_EQ(paths, (QStringList{OssTokenPath, LiveInfoPath, QStringLiteral("/proxy/api/i/screen-record/upload-notify")}));
    const auto ossFields = fieldsOf(all.at(0).toObject());
    EXPECT_EQ(all.at(0).toObject().value(QStringLiteral("method")).toString(), QStringLiteral("GET"));
    EXPECT_EQ(keysOf(ossFields), (QStringList{QStringLiteral("app_id"), QStringLiteral("timestamp"), QStringLiteral("sign")}));
    EXPECT_EQ(valueOf(ossFields, QStringLiteral("app_id")), clipferrytest::appId());
    // The timestamp is in milliseconds and must lie between the moment before the request and now.
    const qint64 stamp = valueOf(ossFields, QStringLiteral("timestamp")).toLongLong();
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, QDateTime::currentMSecsSinceEpoch());
    const auto lessonFields = fieldsOf(all.at(1).toObject());
    EXPECT_EQ(keysOf(lessonFields), (QStringList{QStringLiteral("app_id"), QStringLiteral("live_id"),
                                                 QStringLiteral("timestamp"), QStringLiteral("sign")}));
    // Without encoding, the "&" would cut the value into live_id "rec 1" and a separate user_id
    // "2".
    EXPECT_EQ(valueOf(lessonFields, QStringLiteral("live_id")), QStringLiteral("rec 1&user_id=2")) << "one value, whole";
    const QJsonObject post = all.at(2).toObject();
    EXPECT_EQ(post.value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
    EXPECT_TRUE(post.value(QStringLiteral("content_type")).toString().startsWith(QStringLiteral("application/x-www-form-urlencoded")));
    const auto noticeFields = fieldsOf(post);
    // Sorted by name like the GET requests, with "sign" after "video_url" although it would sort
    // before "status".
    EXPECT_EQ(keysOf(noticeFields), (QStringList{QStringLiteral("app_id"), QStringLiteral("bucket_domain"),
                                                 QStringLiteral("file_name"), QStringLiteral("live_id"),
                                                 QStringLiteral("status"), QStringLiteral("timestamp"),
                                                 QStringLiteral("video_url"), QStringLiteral("sign")}));
    // Made of the live id, a slash and the file name, and back to the plain characters once
    // decoded.
    EXPECT_EQ(valueOf(noticeFields, QStringLiteral("video_url")), QStringLiteral("rec 1&user_id=2/1700000000000.flv"));
    EXPECT_EQ(valueOf(noticeFields, QStringLiteral("status")), QStringLiteral("2"));
    EXPECT_EQ(valueOf(noticeFields, QStringLiteral("bucket_domain")), oss.bucketDomain);
}

TEST_F(ClipFerryProxyTest, CredentialsReachNoLogNoRecordAndNoDebugOutput)
{
    // Has to exist before the first request, or the debug output of that request would not be
    // looked at.
    testsupport::MessageLog debug;
    m_proxy->requestOssInfo();
    ASSERT_TRUE(m_ossSpy->wait(20000));
    const ClipFerry::OssInfo oss = m_ossSpy->at(0).at(0).value<ClipFerry::OssInfo>();
    m_proxy->requestLessonInfo(QStringLiteral("nope"));
    ASSERT_TRUE(m_lessonSpy->wait(20000)); // a logged request and answer after the credentials' ones

    const QStringList rows = clipferrytest::reportRows();
    // Shows that the proxy's requests do reach the records; without it, the absence checks below
    // would also pass on empty lists.
    EXPECT_TRUE(rows.filter(LiveInfoPath).size() > 0) << "the lesson request is recorded";
    const QStringList places[] = {rows, clipferrytest::logFileLines(), debug.lines() + debug.warnings()};
    for (const QStringList &lines : places) {
        // filter() looks for a substring, so a credential inside a longer line is found too.
        for (const QString &secret : {oss.accessKeyId, oss.accessKeySecret, oss.securityToken})
            EXPECT_TRUE(lines.filter(secret).isEmpty()) << "a credential in: " << lines.join(QLatin1Char('\n')).toStdString();
        // Even the address of the credentials request must not appear, unlike that of the lesson
        // request.
        EXPECT_TRUE(lines.filter(OssTokenPath).isEmpty());
    }
}

TEST_F(ClipFerryProxyTest, LessonParserOnTheServicesReplies)
{
    testsupport::MessageLog debug;
    // Without "list": a lesson with no files.
    force(LiveInfoPath, {{QStringLiteral("json"), QJsonObject{{QStringLiteral("code"), 0},
                                                              {QStringLiteral("data"), QJsonObject{{QStringLiteral("_id"), QStringLiteral("L1")},
                                                                                                   {QStringLiteral("permit_upload"), true}}}}}});
    m_proxy->requestLessonInfo(QStringLiteral("L1"));
    ASSERT_TRUE(m_lessonSpy->wait(20000));
    EXPECT_TRUE(m_lessonSpy->at(0).at(0).toBool());
    // The record's live id comes from the reply's "_id", not from the request.
    EXPECT_EQ(lessonAt(0).liveId, QStringLiteral("L1"));
    EXPECT_TRUE(lessonAt(0).permitUpload);
    EXPECT_TRUE(lessonAt(0).fileList.isEmpty());

    // An unknown live id: the service's code, one log line, a failed and empty record.
    m_proxy->requestLessonInfo(QStringLiteral("no-such-live"));
    // Waits on the total number of signals, so an answer that came in before the wait began still
    // counts.
    ASSERT_TRUE(testsupport::waitUntil([&] { return m_lessonSpy->size() == 2; }));
    EXPECT_FALSE(m_lessonSpy->at(1).at(0).toBool());
    EXPECT_TRUE(lessonAt(1).liveId.isEmpty());
    EXPECT_TRUE(logHas(QStringLiteral("ClipFerryProxy::parseLessonInfo server msg:no lesson with live id no-such-live")));

    // No "data": an empty record that still counts as an answer.
    control(QStringLiteral("record_lesson"), {{QStringLiteral("live_id"), QStringLiteral("L3")}});
    force(LiveInfoPath, {{QStringLiteral("no_data"), true}});
    m_proxy->requestLessonInfo(QStringLiteral("L3"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return m_lessonSpy->size() == 3; }));
    // The flag tells that the service answered without an error code, so it can be true while the
    // record is empty. Users of the signal have to check the live id as well.
    EXPECT_TRUE(m_lessonSpy->at(2).at(0).toBool());
    EXPECT_TRUE(lessonAt(2).liveId.isEmpty());

    // An empty body and a document that is no object: no signal (the first with its log line).
    const int answered = debug.lines().filter(QStringLiteral("--------")).size();
    // Neither of the next two replies gives a signal, so the test counts the debug lines of
    // handled answers to know when each is through.
    force(LiveInfoPath, {{QStringLiteral("body"), QString()}});
    m_proxy->requestLessonInfo(QStringLiteral("L4"));
    ASSERT_TRUE(handled(debug, answered + 1));
    EXPECT_TRUE(logHas(QStringLiteral("ClipFerryProxy::parseLessonInfo json parse error")));
    force(LiveInfoPath, {{QStringLiteral("json"), QJsonArray{1, 2}}});
    m_proxy->requestLessonInfo(QStringLiteral("L5"));
    ASSERT_TRUE(handled(debug, answered + 2));
    // Still the three signals from before: "L4" and "L5" added none.
    EXPECT_EQ(m_lessonSpy->size(), 3);

    // An HTTP error status without a network error is parsed like any answer.
    m_proxy->onRecevieResponce(QStringLiteral("sign_GetLessonInfo"), qMakePair(0, 500),
                               QStringLiteral("{\"code\":0,\"data\":{\"_id\":\"L6\"}}"));
    // The handler was called directly and has emitted by the time it returns, so no wait is
    // needed. In the pair, the first number is the network error and the second the HTTP status.
    ASSERT_EQ(m_lessonSpy->size(), 4);
    EXPECT_TRUE(m_lessonSpy->at(3).at(0).toBool());
    EXPECT_EQ(lessonAt(3).liveId, QStringLiteral("L6"));

    // A transfer that fails: a failed, empty record.
    WireLink::client_serverIp = QStringLiteral("https://127.0.0.1:1");
    // The address set above is a local port where no service is expected, so the transfer itself
    // fails. TearDown() restores the real one.
    m_proxy->requestLessonInfo(QStringLiteral("L7"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return m_lessonSpy->size() == 5; }));
    EXPECT_FALSE(m_lessonSpy->at(4).at(0).toBool());
}

TEST_F(ClipFerryProxyTest, CredentialsParserOnTheServicesReplies)
{
    // No "data": credentials with every text empty and no lifetime.
    force(OssTokenPath, {{QStringLiteral("no_data"), true}});
    m_proxy->requestOssInfo();
    ASSERT_TRUE(m_ossSpy->wait(20000));
    const ClipFerry::OssInfo empty = m_ossSpy->at(0).at(0).value<ClipFerry::OssInfo>();
    // The joined bucket domain is empty as well, not a lone slash between two empty parts.
    EXPECT_TRUE(empty.endPoint.isEmpty() && empty.accessKeyId.isEmpty() && empty.bucketDomain.isEmpty());
    EXPECT_EQ(empty.durationSeconds, 0);

    // A refusal and an empty body: their log lines, no signal.
    force(OssTokenPath, {{QStringLiteral("code"), 1}, {QStringLiteral("msg"), QStringLiteral("refused here")}});
    m_proxy->requestOssInfo();
    // The log line is the only sign that the refusal has been handled. Waiting for it also keeps
    // the next forced reply from meeting this request.
    EXPECT_TRUE(logHas(QStringLiteral("ClipFerryProxy::parseOssInfo server msg:refused here")));
    force(OssTokenPath, {{QStringLiteral("body"), QString()}});
    m_proxy->requestOssInfo();
    EXPECT_TRUE(logHas(QStringLiteral("ClipFerryProxy::parseOssInfo json parse error")));
    // Only the first answer of this test gave a signal.
    EXPECT_EQ(m_ossSpy->size(), 1);

    // An HTTP error status without a network error counts; a failed transfer gives nothing.
    m_proxy->onRecevieResponce(QStringLiteral("sign_GetOssInfo"), qMakePair(0, 503),
                               QStringLiteral("{\"code\":0,\"data\":{\"bucket_name\":\"b\",\"duration_seconds\":\"60\"}}"));
    ASSERT_EQ(m_ossSpy->size(), 2);
    // The reply holds the lifetime as the text "60", and it still arrives as a number.
    EXPECT_EQ(m_ossSpy->at(1).at(0).value<ClipFerry::OssInfo>().durationSeconds, 60);
    // A network error wins over a body that would parse. Unlike the lesson request, which then
    // reports a failed record, the credentials request stays silent.
    m_proxy->onRecevieResponce(QStringLiteral("sign_GetOssInfo"), qMakePair(99, 0), QStringLiteral("{\"code\":0}"));
    EXPECT_EQ(m_ossSpy->size(), 2);
}

// Answers are told apart only by their records: the later request's faster answer comes first.
TEST_F(ClipFerryProxyTest, TwoLessonRequestsInFlightAnswerInArrivalOrder)
{
    control(QStringLiteral("record_lesson"), {{QStringLiteral("live_id"), QStringLiteral("slow")}});
    control(QStringLiteral("record_lesson"), {{QStringLiteral("live_id"), QStringLiteral("fast")}});
    // The delay is for the next request only, so "slow" is held for 1.5 seconds and "fast" is
    // answered at once.
    force(LiveInfoPath, {{QStringLiteral("delay_ms"), 1500}});
    m_proxy->requestLessonInfo(QStringLiteral("slow"));
    // "slow" must have reached the service before "fast" is sent, or "fast" might take the delayed
    // reply.
    ASSERT_TRUE(testsupport::waitUntil([&] { return requests(LiveInfoPath).size() == 1; }));
    m_proxy->requestLessonInfo(QStringLiteral("fast"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return m_lessonSpy->size() == 2; }));
    // The proxy passes answers on as they arrive, so a user has to match them by the record's live
    // id and not by the order of the requests.
    EXPECT_EQ(lessonAt(0).liveId, QStringLiteral("fast"));
    EXPECT_EQ(lessonAt(1).liveId, QStringLiteral("slow"));
}

} // namespace
