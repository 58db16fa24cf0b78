// HTTPSRequest against a local HTTP server: results, time-outs, errors, bodies, uploads, aborts and records.
#include <corekit/httpsrequest.h>

#include "httptestsupport.h"
#include "testsupport.h"

#include <testsupport/localhttpserver.h>

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using httptest::httpContents;
using httptest::results;
using httptest::waitCount;
using testsupport::recordsWrittenBy;
using testsupport::waitUntil;

namespace {

// The token must reach the caller unchanged but appear as *** in the records, so one answer serves
// to check both.
const QString kJsonAnswer = QStringLiteral(R"({"code":0,"data":{"name":"n","token":"T-secret"}})");
// The boundary text expected from postFile. In the body it is preceded by "--", and the closing
// one is followed by "--" as well.
const QByteArray kBoundary = "------------------ab987f233ef284830597938ea0584b547a9";

// Gives each test its own server with a fixed set of routes, so request and abandon counts start
// from zero. Tests create their own HTTPSRequest objects and observe them in three places: the
// signals, what the server received, and the records written.
class HttpsRequestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Records of earlier tests are still on their way to the database; let them land
        // first, so that a test sees only its own.
        recordsWrittenBy([] {});
        ASSERT_TRUE(server.start());
        server.route(QStringLiteral("/hello"), {200, "hello"});
        // Accepts the request but never answers, for tests where a time-out or an abort has to end
        // it.
        server.route(QStringLiteral("/silent"), {200, QByteArray(), 0, true});
        // Answers after 300 ms: late enough for a quick request to overtake it, but well inside
        // the 5000 ms limits used with it.
        server.route(QStringLiteral("/slow"), {200, "late", 300});
        server.route(QStringLiteral("/missing"), {404, "not here"});
        server.route(QStringLiteral("/broken"), {500, "broken"});
        server.route(QStringLiteral("/auth"), {401, "who are you"});
        server.route(QStringLiteral("/moved"), {302, "moved"});
        server.route(QStringLiteral("/json"), {200, kJsonAnswer.toUtf8()});
        // One byte more than 1024 * 1024 = 1048576, while /edge is exactly that size. Together
        // they pin down on which side of the limit a reply is still recorded in full.
        server.route(QStringLiteral("/big"), {200, QByteArray(1048577, 'x')});
        server.route(QStringLiteral("/edge"), {200, QByteArray(1048576, 'y')});
        server.route(QStringLiteral("/upload"), {200, "stored"});
        server.route(QStringLiteral("/slowupload"), {200, "stored late", 400});
    }

    QString url(const QString &target) const { return server.url(target); }

    // A request that ends after everything sent before it: a later signal for those would be here by now.
    void settle(HTTPSRequest &request, QSignalSpy &spy)
    {
        // Counting from the present number lets this be called at any point. The call itself adds
        // one result tagged "settle", one /hello request and its records, so the counts checked
        // afterwards must include them.
        const int before = spy.count();
        request.requestUrlByGet1(url(QStringLiteral("/hello")), QStringLiteral("settle"), 5000);
        EXPECT_TRUE(waitCount(spy, before + 1));
    }

    // Every received request for the path has lost its client (the abort reached the wire).
    bool allAbandoned(const QString &path)
    {
        // abandoned() covers the whole server while received covers one path, so this fits tests
        // in which no other path loses a client. Requests that were cut off before they reached
        // the server appear in neither number. The path is a prefix: "/slow" would also count
        // "/slowupload".
        int received = 0;
        const bool ok = waitUntil([&] {
            // The lambda runs again on each poll, so the count must restart or earlier rounds
            // would be added in. It lives outside the lambda so that the failure message can show
            // the last value.
            received = 0;
            for (const auto &r : server.requests())
                received += r.target.startsWith(path.toUtf8()) ? 1 : 0;
            return server.abandoned() == received;
        });
        if (!ok)
            ADD_FAILURE() << "received " << received << " abandoned " << server.abandoned();
        return ok;
    }

    LocalHttpServer server;
};

} // namespace

TEST_F(HttpsRequestTest, GetDeliversTheResultAndRedactedRecords)
{
    HTTPSRequest request;
    QSignalSpy spy(&request, &HTTPSRequest::postRequestFinished);
    const QStringList records = recordsWrittenBy([&] {
        request.requestUrlByGet1(url(QStringLiteral("/json?token=abc&x=1")), QStringLiteral("getJson"), 5000);
        EXPECT_TRUE(waitCount(spy, 1));
    });
    ASSERT_EQ(spy.count(), 1);
    const httptest::Result result = results(spy).first();
    EXPECT_EQ(result.tag, QStringLiteral("getJson"));
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, kJsonAnswer); // the caller gets the secret

    const QList<QJsonObject> http = httpContents(records, QStringLiteral("getJson"));
    // One record for the request and one for the answer, in that order, both found by the tag.
    ASSERT_EQ(http.size(), 2) << records.join(QLatin1Char('\n')).toStdString();
    // The value of token is masked and the rest of the query is kept, so x=1 still shows in the
    // record.
    const QString maskedUrl = url(QStringLiteral("/json?token=***&x=1"));
    const QJsonObject sent = http.at(0);
    EXPECT_EQ(sent.value(QStringLiteral("function")).toString(), QStringLiteral("HTTPSRequest::requestUrlByGet1"));
    EXPECT_EQ(sent.value(QStringLiteral("executableName")).toString(), QStringLiteral("corekit_tests"));
    EXPECT_EQ(sent.value(QStringLiteral("httpurl")).toString(), maskedUrl);
    EXPECT_EQ(sent.value(QStringLiteral("httptype")).toString(), QStringLiteral("get"));
    const QJsonObject answer = http.at(1);
    EXPECT_EQ(answer.value(QStringLiteral("function")).toString(), QStringLiteral("HTTPSRequest::onPostRequestFinished"));
    EXPECT_EQ(answer.value(QStringLiteral("httpurl")).toString(), maskedUrl);
    EXPECT_EQ(answer.value(QStringLiteral("httptype")).toString(), QStringLiteral("response"));
    EXPECT_EQ(answer.value(QStringLiteral("errorcode")).toString(), QStringLiteral("0"));
    EXPECT_EQ(answer.value(QStringLiteral("statusCode")).toString(), QStringLiteral("200"));
    EXPECT_EQ(answer.value(QStringLiteral("response")).toString(),
              QStringLiteral(R"({"code":0,"data":{"name":"n","token":"***"}})"));
    // The default of -1 makes a missing or non-numeric duration fail the check below instead of
    // reading as 0.
    const double duration = answer.value(QStringLiteral("res-duration")).toDouble(-1);
    EXPECT_GE(duration, 0);
    EXPECT_LT(duration, 10000);

    // With the log flag off, an answer that carries credentials leaves no record at all.
    const QStringList quiet = recordsWrittenBy([&] {
        // The last argument switches the records off. For this call that covers the answer as well
        // as the request, unlike the POST with a QUrlQuery tested further down.
        request.requestUrlByGet1(url(QStringLiteral("/json")), QStringLiteral("credentials"), 5000, false);
        EXPECT_TRUE(waitCount(spy, 2));
    });
    EXPECT_EQ(results(spy).last().body, kJsonAnswer);
    EXPECT_TRUE(httpContents(quiet).isEmpty()) << quiet.join(QLatin1Char('\n')).toStdString();
}

TEST_F(HttpsRequestTest, TimeOutGivesOneResultAndOneRecord)
{
    struct Case
    {
        bool post;
        int timeoutMs;
    };
    // Runs both methods with a short limit and with 0. A limit of 0 is a real time-out that
    // expires at once, not a way to switch it off.
    for (const Case c : {Case{false, 50}, Case{false, 0}, Case{true, 50}, Case{true, 0}}) {
        SCOPED_TRACE((c.post ? "POST " : "GET ") + std::to_string(c.timeoutMs));
        HTTPSRequest request;
        QSignalSpy spy(&request, &HTTPSRequest::postRequestFinished);
        // Gives "waits50" or "waits0". GET and POST share these tags, which is harmless because
        // records and results are collected anew for each case.
        const QString tag = QStringLiteral("waits%1").arg(c.timeoutMs);
        const QStringList records = recordsWrittenBy([&] {
            if (c.post)
                request.requestUrlByPost(url(QStringLiteral("/silent")), QStringLiteral("a=1"), tag, c.timeoutMs);
            else
                request.requestUrlByGet1(url(QStringLiteral("/silent")), tag, c.timeoutMs);
            EXPECT_TRUE(waitCount(spy, 1));
            // If the aborted reply still reported something, that result would arrive before the
            // settling one and there would be three results instead of two.
            settle(request, spy);
        });
        const QList<httptest::Result> got = results(spy);
        ASSERT_EQ(got.size(), 2);
        EXPECT_EQ(got.at(0).tag, tag);
        // The caller sees 90000 both as error and as status, whereas the record checked below
        // holds errorcode 4 beside statusCode 90000.
        EXPECT_EQ(got.at(0).error, 90000);
        EXPECT_EQ(got.at(0).status, 90000);
        // With a limit of 50 the text reads "timeout(user defined:50ms)".
        EXPECT_EQ(got.at(0).body, QStringLiteral("timeout(user defined:%1ms)").arg(c.timeoutMs));
        EXPECT_EQ(got.at(1).tag, QStringLiteral("settle"));

        // The request record and the time-out record, nothing for the aborted reply.
        const QList<QJsonObject> http = httpContents(records, tag);
        ASSERT_EQ(http.size(), 2) << records.join(QLatin1Char('\n')).toStdString();
        const QJsonObject timedOut = http.at(1);
        EXPECT_EQ(timedOut.value(QStringLiteral("function")).toString(),
                  c.post ? QStringLiteral("requestUrlByPost-timeOut") : QStringLiteral("requestUrlByGet1-timeOut"));
        EXPECT_EQ(timedOut.value(QStringLiteral("httptype")).toString(),
                  c.post ? QStringLiteral("post") : QStringLiteral("get"));
        EXPECT_EQ(timedOut.value(QStringLiteral("errorcode")).toString(), QStringLiteral("4"));
        EXPECT_EQ(timedOut.value(QStringLiteral("statusCode")).toString(), QStringLiteral("90000"));
        EXPECT_EQ(timedOut.value(QStringLiteral("response")).toString(), got.at(0).body);
        // The record holds the configured limit, not a measured time, so an exact comparison
        // works. The default of -1 matters for the limit of 0, where a missing field would
        // otherwise pass.
        EXPECT_EQ(timedOut.value(QStringLiteral("res-duration")).toInt(-1), c.timeoutMs);
    }
    // Checked once for the requests of all four cases, since they went to the same server.
    EXPECT_TRUE(allAbandoned(QStringLiteral("/silent")));
}

TEST_F(HttpsRequestTest, NegativeTimeOutNeverExpires)
{
    HTTPSRequest request;
    QSignalSpy spy(&request, &HTTPSRequest::postRequestFinished);
    // The answer takes 300 ms, so if a negative limit were treated like 0 these requests would end
    // with 90000 before it came. Two different negative values show that -1 is not a special case.
    request.requestUrlByGet1(url(QStringLiteral("/slow")), QStringLiteral("get"), -1);
    request.requestUrlByPost(url(QStringLiteral("/slow")), QStringLiteral("a=1"), QStringLiteral("post"), -5);
    ASSERT_TRUE(waitCount(spy, 2));
    // The two requests run side by side and either may finish first, so the results are checked
    // without regard to order and the tag names the one that fails.
    for (const httptest::Result &r : results(spy)) {
        EXPECT_EQ(r.error, 0) << r.tag.toStdString();
        EXPECT_EQ(r.status, 200) << r.tag.toStdString();
        EXPECT_EQ(r.body, QStringLiteral("late")) << r.tag.toStdString();
    }
}

TEST_F(HttpsRequestTest, HttpErrorsCarryStatusAndBody)
{
    // Starting a server and closing it again yields a port on which nobody listens, so the
    // connection is refused. The URL is taken before close() because it contains the port.
    LocalHttpServer closed;
    ASSERT_TRUE(closed.start());
    const QString refused = closed.url(QStringLiteral("/x"));
    closed.close();

    struct Case
    {
        QString url;
        int error;
        int status;
        QString body;
    };
    // The error is Qt's code for the failure, while the status comes from the HTTP answer. A
    // refused connection never gets an answer, so its status is 0 and its body is empty.
    const std::vector<Case> cases = {
        {url(QStringLiteral("/missing")), QNetworkReply::ContentNotFoundError, 404, QStringLiteral("not here")},
        {url(QStringLiteral("/broken")), QNetworkReply::InternalServerError, 500, QStringLiteral("broken")},
        {url(QStringLiteral("/auth")), QNetworkReply::AuthenticationRequiredError, 401, QStringLiteral("who are you")},
        // Redirects are not followed: the 3xx answer itself is the result.
        {url(QStringLiteral("/moved")), QNetworkReply::NoError, 302, QStringLiteral("moved")},
        {refused, QNetworkReply::ConnectionRefusedError, 0, QString()},
    };
    HTTPSRequest request;
    QSignalSpy spy(&request, &HTTPSRequest::postRequestFinished);
    QStringList records;
    for (int i = 0; i < int(cases.size()); ++i) {
        // Waiting for result i + 1 before the next request goes out keeps the results in the order
        // of the cases, so got[i] below belongs to cases[i].
        records += recordsWrittenBy([&] {
            request.requestUrlByGet1(cases[i].url, QStringLiteral("case%1").arg(i), 5000);
            EXPECT_TRUE(waitCount(spy, i + 1));
        });
    }
    const QList<httptest::Result> got = results(spy);
    ASSERT_EQ(got.size(), int(cases.size()));
    for (int i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(cases[i].url.toStdString());
        EXPECT_EQ(got[i].tag, QStringLiteral("case%1").arg(i));
        EXPECT_EQ(got[i].error, cases[i].error);
        EXPECT_EQ(got[i].status, cases[i].status);
        EXPECT_EQ(got[i].body, cases[i].body);
        // The records of all the cases are in one list; the tag, such as "case2", picks out the
        // pair belonging to this one.
        const QList<QJsonObject> http = httpContents(records, got[i].tag);
        ASSERT_EQ(http.size(), 2);
        EXPECT_EQ(http[1].value(QStringLiteral("errorcode")).toString(), QString::number(cases[i].error));
        EXPECT_EQ(http[1].value(QStringLiteral("statusCode")).toString(), QString::number(cases[i].status));
        EXPECT_EQ(http[1].value(QStringLiteral("response")).toString(), cases[i].body);
    }
}

TEST_F(HttpsRequestTest, EmptyUrlPostSendsNothing)
{
    HTTPSRequest request;
    QSignalSpy spy(&request, &HTTPSRequest::postRequestFinished);
    const QStringList records = recordsWrittenBy([&] {
        request.requestUrlByPost(QString(), QStringLiteral("a=1"), QStringLiteral("nourl"), 1000);
        settle(request, spy);
    });
    // The one result is the settling request's. A caller that passes an empty URL gets no signal
    // at all, not even an error.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(results(spy).first().tag, QStringLiteral("settle"));
    // Just the /hello of settle() reached the server.
    EXPECT_EQ(server.requests().size(), 1);

    const QList<QJsonObject> http = httpContents(records, QStringLiteral("nourl"));
    // The attempt still leaves a request record, with a fixed text in place of the URL and without
    // the body that was not sent.
    ASSERT_EQ(http.size(), 1);
    EXPECT_EQ(http[0].value(QStringLiteral("function")).toString(), QStringLiteral("HTTPSRequest::requestUrlByPost"));
    EXPECT_EQ(http[0].value(QStringLiteral("httpurl")).toString(), QStringLiteral("url is empty!!*************"));
    EXPECT_EQ(http[0].value(QStringLiteral("httptype")).toString(), QStringLiteral("post"));
    EXPECT_FALSE(http[0].contains(QStringLiteral("httpcontent")));
}

TEST_F(HttpsRequestTest, PostBodiesContentTypesAndRecords)
{
    HTTPSRequest request;
    QSignalSpy spy(&request, &HTTPSRequest::postRequestFinished);
    // The text has a NUL in the middle. What follows it must not be sent, so "&hidden=1" would
    // give away a body taken at its full length.
    const QString withNul = QStringLiteral("a=1&b=\u00e4") + QChar(0) + QStringLiteral("&hidden=1");
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("q"), QStringLiteral("live.tavora.com"));
    query.addQueryItem(QStringLiteral("uid"), QStringLiteral("1.2.3.4"));

    const QStringList records = recordsWrittenBy([&] {
        request.requestUrlByPost(url(QStringLiteral("/hello")), withNul, QStringLiteral("nul"), 5000);
        EXPECT_TRUE(waitCount(spy, 1));
        // With false the request record is left out, but the answer is still recorded, as the
        // count of one for this tag shows below.
        request.requestUrlByPost(url(QStringLiteral("/hello")), query, QStringLiteral("query"), 5000, false);
        EXPECT_TRUE(waitCount(spy, 2));
        // The content type belongs to the object and applies to the requests made after this call.
        // The two before it went out with the form default.
        request.setHttpContentType(QStringLiteral("application/json"));
        request.requestUrlByPost(url(QStringLiteral("/hello")), QStringLiteral(R"({"password":"p"})"),
                                 QStringLiteral("json"), 5000);
        EXPECT_TRUE(waitCount(spy, 3));
    });
    // Each POST was answered before the next was sent, so the indexes follow the order of the
    // calls.
    ASSERT_EQ(server.requests().size(), 3);
    const auto &sent = server.requests();
    EXPECT_EQ(sent[0].method, QByteArray("POST"));
    // The umlaut is sent as its two UTF-8 bytes c3 a4, and the body stops before the NUL.
    EXPECT_EQ(sent[0].body, QByteArray("a=1&b=\xc3\xa4"));
    EXPECT_EQ(sent[0].header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    EXPECT_EQ(sent[1].body, QByteArray("q=live.tavora.com&uid=1.2.3.4"));
    EXPECT_EQ(sent[2].body, QByteArray(R"({"password":"p"})"));
    EXPECT_EQ(sent[2].header("Content-Type"), QByteArray("application/json"));
    for (const httptest::Result &r : results(spy))
        EXPECT_EQ(r.body, QStringLiteral("hello"));

    // The request record holds the body that was sent; without the flag only the answer is recorded.
    const QList<QJsonObject> nul = httpContents(records, QStringLiteral("nul"));
    ASSERT_EQ(nul.size(), 2);
    EXPECT_EQ(nul[0].value(QStringLiteral("httpcontent")).toString(), QStringLiteral("a=1&b=\u00e4"));
    const QList<QJsonObject> quiet = httpContents(records, QStringLiteral("query"));
    ASSERT_EQ(quiet.size(), 1);
    EXPECT_EQ(quiet[0].value(QStringLiteral("function")).toString(), QStringLiteral("HTTPSRequest::onPostRequestFinished"));
    const QList<QJsonObject> json = httpContents(records, QStringLiteral("json"));
    ASSERT_EQ(json.size(), 2);
    // Masking touches the record alone: the server received the real password in the body checked
    // above.
    EXPECT_EQ(json[0].value(QStringLiteral("httpcontent")).toString(), QStringLiteral(R"({"password":"***"})"));
}

TEST_F(HttpsRequestTest, LogPostsMakeNoRecords)
{
    HTTPSRequest request;
    QSignalSpy spy(&request, &HTTPSRequest::postRequestFinished);
    const QStringList logs = recordsWrittenBy([&] {
        request.requestLogByPost(url(QStringLiteral("/hello")), QStringLiteral("records"), QStringLiteral("logs"), 5000);
        // Ends by its 30 ms time-out, so the test covers the time-out path as well as the normal
        // answer. Neither may leave a record under the tag "logs".
        request.requestLogByPost(url(QStringLiteral("/silent")), QStringLiteral("records"), QStringLiteral("logs"), 30);
        EXPECT_TRUE(waitCount(spy, 2));
    });
    EXPECT_TRUE(httpContents(logs).isEmpty()) << logs.join(QLatin1Char('\n')).toStdString();
    // The first result must be the answer and the second the time-out, so the order relies on the
    // local answer arriving within 30 ms.
    QList<httptest::Result> got = results(spy);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].tag, QStringLiteral("logs"));
    EXPECT_EQ(got[0].body, QStringLiteral("hello"));
    EXPECT_EQ(got[1].error, 90000);
    // Guards the first() call below, which must not be made on an empty list.
    ASSERT_FALSE(server.requests().isEmpty());
    EXPECT_EQ(server.requests().first().body, QByteArray("records"));

    // Another tag: no request record and no send time, but the answer is recorded.
    const QStringList other = recordsWrittenBy([&] {
        request.requestLogByPost(url(QStringLiteral("/hello")), QStringLiteral("x"), QStringLiteral("other"), 5000);
        EXPECT_TRUE(waitCount(spy, 3));
    });
    // No tag filter here, so a record written under any other tag would be counted too.
    const QList<QJsonObject> http = httpContents(other);
    ASSERT_EQ(http.size(), 1);
    EXPECT_EQ(http[0].value(QStringLiteral("function")).toString(), QStringLiteral("HTTPSRequest::onPostRequestFinished"));
    // Without a send time the duration is recorded as 0. The default of -1 tells this apart from a
    // field that is not there.
    EXPECT_EQ(http[0].value(QStringLiteral("res-duration")).toInt(-1), 0);
}

TEST_F(HttpsRequestTest, LargeRepliesReachTheCallerWhole)
{
    HTTPSRequest request;
    QSignalSpy spy(&request, &HTTPSRequest::postRequestFinished);
    const QStringList records = recordsWrittenBy([&] {
        // Both requests are open at once and may finish in either order, so the loop below tells
        // them apart by tag.
        request.requestUrlByGet1(url(QStringLiteral("/big")), QStringLiteral("big"), 10000);
        request.requestUrlByGet1(url(QStringLiteral("/edge")), QStringLiteral("edge"), 10000);
        EXPECT_TRUE(waitCount(spy, 2));
    });
    for (const httptest::Result &r : results(spy)) {
        const bool big = r.tag == QLatin1String("big");
        // The caller gets the complete body in both cases, whatever the record holds.
        EXPECT_EQ(r.body, QString(big ? 1048577 : 1048576, big ? QLatin1Char('x') : QLatin1Char('y')));
        const QList<QJsonObject> http = httpContents(records, r.tag);
        ASSERT_EQ(http.size(), 2);
        // 1048577 bytes are replaced in the record by a fixed text, while 1048576 are still
        // written out: the limit itself is allowed.
        if (big)
            EXPECT_EQ(http[1].value(QStringLiteral("response")).toString(), QStringLiteral("large than 1M, don't write to log!"));
        else
            EXPECT_EQ(http[1].value(QStringLiteral("response")).toString(), r.body);
    }
}

TEST_F(HttpsRequestTest, SameTagRequestsAndAbort)
{
    HTTPSRequest request;
    HTTPSRequest neighbour;
    QSignalSpy spy(&request, &HTTPSRequest::postRequestFinished);
    QSignalSpy neighbourSpy(&neighbour, &HTTPSRequest::postRequestFinished);

    // Two open requests with one tag each deliver their own result.
    request.requestUrlByGet1(url(QStringLiteral("/slow")), QStringLiteral("twin"), 5000);
    request.requestUrlByGet1(url(QStringLiteral("/hello")), QStringLiteral("twin"), 5000);
    ASSERT_TRUE(waitCount(spy, 2));
    const QList<httptest::Result> twins = results(spy);
    EXPECT_EQ(twins[0].body, QStringLiteral("hello"));
    EXPECT_EQ(twins[1].body, QStringLiteral("late"));
    // Empties the spy, so the counts and indexes below start again from zero.
    spy.clear();

    // abortRequest ends every request of the tag, of this object only, and emits and writes nothing.
    const QStringList records = recordsWrittenBy([&] {
        request.requestUrlByGet1(url(QStringLiteral("/silent")), QStringLiteral("gone"), 5000);
        request.requestUrlByPost(url(QStringLiteral("/silent")), QStringLiteral("a=1"), QStringLiteral("gone"), 5000);
        request.requestUrlByGet1(url(QStringLiteral("/slow")), QStringLiteral("stay"), 5000);
        // Uses the same tag on another object. Its result shows that tags are looked up within one
        // object and not shared between them.
        neighbour.requestUrlByGet1(url(QStringLiteral("/slow")), QStringLiteral("gone"), 5000);
        // Comes right after the sends, so some of the requests may not have reached the server
        // yet. The check with allAbandoned allows for that by comparing with the number received.
        request.abortRequest(QStringLiteral("gone"));
        EXPECT_TRUE(waitCount(spy, 1));
        EXPECT_TRUE(waitCount(neighbourSpy, 1));
        // A result from an aborted request would have arrived by the end of this, and would make
        // the list below longer than two.
        settle(request, spy);
    });
    const QList<httptest::Result> got = results(spy);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].tag, QStringLiteral("stay"));
    EXPECT_EQ(got[1].tag, QStringLiteral("settle"));
    EXPECT_EQ(results(neighbourSpy).first().body, QStringLiteral("late"));
    EXPECT_TRUE(allAbandoned(QStringLiteral("/silent")));
    // The three request records of the tag and one answer, the neighbour's.
    QStringList functions;
    for (const QJsonObject &r : httpContents(records, QStringLiteral("gone")))
        functions << r.value(QStringLiteral("function")).toString();
    // Sorting makes the comparison independent of the order in which the records were written.
    functions.sort();
    EXPECT_EQ(functions.join(QLatin1Char(' ')).toStdString(),
              "HTTPSRequest::onPostRequestFinished HTTPSRequest::requestUrlByGet1 HTTPSRequest::requestUrlByGet1 "
              "HTTPSRequest::requestUrlByPost");
}

TEST_F(HttpsRequestTest, MultipartBodyIsExact)
{
    // QMap iterates by key, so the parts are sent as a, b, we"ird and not as listed here. The
    // third name holds a quote and a line break, which could end the header early if they were
    // sent unescaped.
    const QMap<QString, QString> fields{{QStringLiteral("b"), QStringLiteral("2")},
                                        {QStringLiteral("a"), QStringLiteral("x y\u00e4")},
                                        {QStringLiteral("we\"ird\r\nname"), QStringLiteral("v")}};
    // The length of 12 is needed because the data begins with a NUL: without it the array would be
    // empty. The line break inside checks that file bytes are not altered.
    QByteArray file("\x00\x01line\r\nnext", 12);
    file += QByteArray(256 * 1024, 'f'); // large enough for progress reports
    // In names and file names the quote becomes %22, CR %0D and LF %0A, while field values and
    // file contents are sent as they are. There is no space after the colon or the semicolon, and
    // the file part has no Content-Type of its own. The comparison is byte for byte, so any change
    // to the layout must be repeated here.
    const QByteArray expected =
        "--" + kBoundary + "\r\nContent-Disposition:form-data;name=\"a\"\r\n\r\nx y\xc3\xa4\r\n"
        "--" + kBoundary + "\r\nContent-Disposition:form-data;name=\"b\"\r\n\r\n2\r\n"
        "--" + kBoundary + "\r\nContent-Disposition:form-data;name=\"we%22ird%0D%0Aname\"\r\n\r\nv\r\n"
        "--" + kBoundary + "\r\nContent-Disposition:form-data;name=\"file\";filename=\"re%22port.txt\"\r\n\r\n"
        + file + "\r\n--" + kBoundary + "--\r\n";

    HTTPSRequest request;
    QSignalSpy spy(&request, &HTTPSRequest::postRequestFinished);
    QSignalSpy progress(&request, &HTTPSRequest::uploadProgresByPost);
    const QStringList records = recordsWrittenBy([&] {
        request.postFile(url(QStringLiteral("/upload")), fields, QStringLiteral("file"), file,
                         QStringLiteral("re\"port.txt"), QStringLiteral("up"), true,
                         {{QStringLiteral("X-Request-Sign"), QStringLiteral("abc")}});
        EXPECT_TRUE(waitCount(spy, 1));
    });
    ASSERT_EQ(server.requests().size(), 1);
    const LocalHttpServer::Request &sent = server.requests().first();
    EXPECT_EQ(sent.method, QByteArray("POST"));
    EXPECT_EQ(sent.header("Content-Type"), "multipart/form-data;boundary=" + kBoundary);
    // The length covers the whole multipart body, with boundaries and part headers, not just the
    // file.
    EXPECT_EQ(sent.header("Content-Length"), QByteArray::number(expected.size()));
    EXPECT_EQ(sent.header("X-Request-Sign"), QByteArray("abc"));
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing more than 256 KB of data twice.
    EXPECT_TRUE(sent.body == expected) << "multipart body differs";

    const httptest::Result result = results(spy).first();
    EXPECT_EQ(result.tag, QStringLiteral("up"));
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, QStringLiteral("stored"));
    ASSERT_GE(progress.count(), 1);
    qint64 total = 0;
    for (const QList<QVariant> &args : progress) {
        EXPECT_EQ(args.at(2).toString(), QStringLiteral("up"));
        // Argument 1 is the total and argument 2 the tag. Taking the largest total tolerates
        // reports with a smaller one, while still requiring that the full body size was reported.
        total = qMax(total, args.at(1).toLongLong());
    }
    EXPECT_EQ(total, expected.size());

    const QList<QJsonObject> http = httpContents(records, QStringLiteral("up"));
    ASSERT_EQ(http.size(), 2);
    EXPECT_EQ(http[0].value(QStringLiteral("function")).toString(), QStringLiteral("HTTPSRequest::postFile"));
    // The request record of an upload leaves the body out, unlike that of a text POST.
    EXPECT_FALSE(http[0].contains(QStringLiteral("httpcontent")));
    EXPECT_EQ(http[1].value(QStringLiteral("function")).toString(), QStringLiteral("HTTPSRequest::postFileFinished"));
    EXPECT_EQ(http[1].value(QStringLiteral("response")).toString(), QStringLiteral("stored"));

    // An extra header replaces one of the same name.
    request.postFile(url(QStringLiteral("/upload")), {}, QStringLiteral("f"), "z", QStringLiteral("n"),
                     QStringLiteral("up2"), true, {{QStringLiteral("Content-Type"), QStringLiteral("multipart/mixed")}});
    // Waits for the second result, so last() below is certain to be this upload's request.
    ASSERT_TRUE(waitCount(spy, 2));
    EXPECT_EQ(server.requests().last().header("Content-Type"), QByteArray("multipart/mixed"));
}

TEST_F(HttpsRequestTest, CancelOneOfTwoUploads)
{
    HTTPSRequest request;
    QSignalSpy spy(&request, &HTTPSRequest::postRequestFinished);
    const QStringList records = recordsWrittenBy([&] {
        for (int i = 0; i < 2; ++i)
            request.postFile(url(QStringLiteral("/slowupload")), {{QStringLiteral("n"), QString::number(i)}},
                             QStringLiteral("file"), "bytes", QStringLiteral("f.txt"), QStringLiteral("pair"));
        request.abortRequest(QStringLiteral("pair")); // touches tagged requests only, never uploads
        // Ends one of the two uploads that share the tag. Both would get the same answer, so the
        // test doesn't depend on which one it was.
        request.cancelPostFile(QStringLiteral("pair"));
        EXPECT_TRUE(waitCount(spy, 1));
        settle(request, spy);
        // This takes another 300 ms after the first settling request and gives a stray result from
        // the cancelled upload more time to appear.
        request.requestUrlByGet1(url(QStringLiteral("/slow")), QStringLiteral("settle"), 5000);
        EXPECT_TRUE(waitCount(spy, 3));
    });
    const QList<httptest::Result> got = results(spy);
    // One result from the surviving upload and two from the settling requests. The cancelled one
    // must not add a fourth.
    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].tag, QStringLiteral("pair"));
    EXPECT_EQ(got[0].error, 0);
    EXPECT_EQ(got[0].body, QStringLiteral("stored late"));
    EXPECT_EQ(got[1].tag, QStringLiteral("settle"));
    EXPECT_EQ(got[2].tag, QStringLiteral("settle"));
    // The cancelled upload never went out, or lost its connection before the answer.
    int uploads = 0;
    for (const LocalHttpServer::Request &r : server.requests())
        uploads += r.target == "/slowupload" ? 1 : 0;
    // If the cancelled upload reached the server this is 2 - 1, and if it never went out it is 1 -
    // 0.
    EXPECT_EQ(uploads - server.abandoned(), 1);
    // The cancelled upload leaves its request record only: no error record, no end record.
    QStringList functions;
    for (const QJsonObject &r : httpContents(records, QStringLiteral("pair")))
        functions << r.value(QStringLiteral("function")).toString();
    // No sorting is needed: both uploads are started, and their request records made, before
    // either can finish.
    EXPECT_EQ(functions.join(QLatin1Char(' ')).toStdString(),
              "HTTPSRequest::postFile HTTPSRequest::postFile HTTPSRequest::postFileFinished");
}

TEST_F(HttpsRequestTest, UploadErrorsAreRecordedAndReported)
{
    // The same way to get a refused connection as in the GET error test: a port that was open and
    // is now closed.
    LocalHttpServer closed;
    ASSERT_TRUE(closed.start());
    const QString refused = closed.url(QStringLiteral("/upload"));
    closed.close();

    HTTPSRequest request;
    QSignalSpy spy(&request, &HTTPSRequest::postRequestFinished);
    const QStringList records = recordsWrittenBy([&] {
        request.postFile(refused, {}, QStringLiteral("file"), "bytes", QStringLiteral("f.txt"), QStringLiteral("nowhere"));
        EXPECT_TRUE(waitCount(spy, 1));
    });
    const httptest::Result result = results(spy).first();
    EXPECT_EQ(result.error, int(QNetworkReply::ConnectionRefusedError));
    EXPECT_EQ(result.status, 0);
    const QList<QJsonObject> http = httpContents(records, QStringLiteral("nowhere"));
    // A failed upload has an error record between the request and the end record. A GET that is
    // refused has just two, with the error noted in the answer record.
    ASSERT_EQ(http.size(), 3);
    EXPECT_EQ(http[1].value(QStringLiteral("function")).toString(), QStringLiteral("QNetworkReply-error"));
    EXPECT_EQ(http[1].value(QStringLiteral("errorcode")).toString(), QStringLiteral("1"));
    EXPECT_EQ(http[2].value(QStringLiteral("function")).toString(), QStringLiteral("HTTPSRequest::postFileFinished"));
}

TEST_F(HttpsRequestTest, DestroyedObjectSendsNothing)
{
    QObject receiver;
    // Counts results and progress reports together, since neither may arrive after the object is
    // gone.
    int delivered = 0;
    // Created with new so that the test can choose the moment of destruction, while its requests
    // are still open.
    auto *request = new HTTPSRequest;
    QObject::connect(request, &HTTPSRequest::postRequestFinished, &receiver, [&] { ++delivered; });
    QObject::connect(request, &HTTPSRequest::uploadProgresByPost, &receiver, [&] { ++delivered; });
    // The limit of 100 ms is shorter than the 300 ms answer, so both a pending time-out and a late
    // answer lie ahead when the object is deleted.
    request->requestUrlByGet1(url(QStringLiteral("/slow")), QStringLiteral("late"), 100);
    request->postFile(url(QStringLiteral("/slowupload")), {}, QStringLiteral("file"), "b", QStringLiteral("f"),
                      QStringLiteral("up"));
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 2; }));
    // The upload may already have reported progress by now, so the final check is for no change,
    // not for zero.
    const int progressSoFar = delivered;
    delete request;
    // Both answers must still be given by the server after the delete, so the silence checked
    // below is not for want of a reply.
    ASSERT_TRUE(waitUntil([&] { return server.answered() == 2; }));

    HTTPSRequest other;
    QSignalSpy spy(&other, &HTTPSRequest::postRequestFinished);
    // A round trip through another object gives events that were already queued the chance to be
    // delivered before the final count.
    settle(other, spy);
    EXPECT_EQ(delivered, progressSoFar);
}

TEST_F(HttpsRequestTest, HeadAndPlainGetHandBackTheReply)
{
    HTTPSRequest request;
    const QStringList records = recordsWrittenBy([&] {
        // The caller owns the returned reply and has to delete it, here through unique_ptr. No
        // result signal is waited for; the test polls the reply itself.
        std::unique_ptr<QNetworkReply> head(request.requestUrlByHead(url(QStringLiteral("/hello"))));
        ASSERT_TRUE(waitUntil([&] { return head->isFinished(); }));
        EXPECT_EQ(head->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        std::unique_ptr<QNetworkReply> get(request.requestUrlByGet(url(QStringLiteral("/hello"))));
        ASSERT_TRUE(waitUntil([&] { return get->isFinished(); }));
        EXPECT_EQ(get->readAll(), QByteArray("hello"));
    });
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].method, QByteArray("HEAD"));
    EXPECT_EQ(server.requests()[1].method, QByteArray("GET"));

    const QList<QJsonObject> http = httpContents(records);
    // One record per call: the reply goes straight to the caller, so no answer record follows.
    ASSERT_EQ(http.size(), 2) << records.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(http[0].value(QStringLiteral("function")).toString(), QStringLiteral("HTTPSRequest::requestUrlByHead"));
    // HEAD is recorded with the type "get", and the extra httpSign field is what tells it from a
    // real GET, which lacks that field.
    EXPECT_EQ(http[0].value(QStringLiteral("httptype")).toString(), QStringLiteral("get"));
    EXPECT_EQ(http[0].value(QStringLiteral("httpSign")).toString(), QStringLiteral("head"));
    EXPECT_EQ(http[1].value(QStringLiteral("function")).toString(), QStringLiteral("HTTPSRequest::requestUrlByGet"));
    EXPECT_FALSE(http[1].contains(QStringLiteral("httpSign")));
}
