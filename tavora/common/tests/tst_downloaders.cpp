// The downloaders against real local servers: addresses, whole bodies, tagged answers per
// controller, failures (404, a closed port, refused schemes) reported before the completion, a
// slow server, and TLS with the application's "ca" folder and with an unknown CA.
#include <common/downloadurl.h>
#include <common/filedownloader.h>
#include <common/filedownloader2.h>
#include <common/filedownloaderctrl.h>

#include <corekit/totalcommon.h>

#include <testsupport/localhttpserver.h>
#include <testsupport/qtprinters.h>
#include <testsupport/testcertificates.h>
#include <testsupport/waituntil.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>

using corekit::normalizeDownloadUrl;

namespace {

// The length 8 is passed along, so the first part is taken by count and not up to a zero byte.
// With the filler the body has 3008 bytes.
const QByteArray Picture = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(3000, 'p'); // any bytes

// A server with the routes the cases use.
class Server
{
public:
    // Pass false when something must be set before the server listens: the TLS case adds its
    // certificate and a further route first and then calls start() itself.
    explicit Server(bool start = true)
    {
        server.route(QStringLiteral("/a.png"), {200, Picture, 0, false, "image/png"});
        server.route(QStringLiteral("/b.png"), {200, "second picture", 0, false, "image/png"});
        server.route(QStringLiteral("/missing.png"), {404, "<html>not here</html>", 0, false, "text/html"});
        server.route(QStringLiteral("/broken.png"), {500, "server trouble"});
        // Answered after 1500 ms, long enough for a request made later to overtake it and for a
        // controller to be destroyed while it waits.
        server.route(QStringLiteral("/slow.png"), {200, "slow picture", 1500, false, "image/png"});
        // Stays without an answer, so a request for it is still open whenever its controller goes.
        server.route(QStringLiteral("/never.png"), {200, QByteArray(), 0, true});
        if (start) {
            EXPECT_TRUE(server.start());
        }
    }
    QString url(const QString &path) const { return server.url(path); }
    LocalHttpServer server;
};

// An address on which nothing listens.
QString closedPortUrl()
{
    // Listening on port 0 lets the system choose a free port. Once the probe is closed, a
    // connection to that port is refused at once instead of running into a timeout.
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    // Read while the probe still listens, as serverPort() gives 0 after close().
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/a.png").arg(port);
}

// The signals of a FileDownloader in their order: "E" TLS errors, "F" failure, "D" downloaded.
class DownloaderLog
{
public:
    // Connect the log before calling download(), so that even a failure reported within that call
    // would be recorded. The log holds references only through its connections, which end with the
    // downloader.
    explicit DownloaderLog(FileDownloader &downloader)
    {
        QObject::connect(&downloader, &FileDownloader::downloadeError, [this] { order += QLatin1Char('E'); });
        QObject::connect(&downloader, &FileDownloader::downloadFailed, [this](QNetworkReply *reply, const QString &error) {
            order += QLatin1Char('F');
            errors.append(error);
            // The code is copied out while the signal is handled; the log does not keep the reply,
            // whose lifetime is not its own.
            codes.append(reply->error());
        });
        QObject::connect(&downloader, &FileDownloader::downloaded, [this, &downloader] {
            order += QLatin1Char('D');
            // Copied at each completion, because the next answer replaces what downloadedData()
            // returns.
            bodies.append(downloader.downloadedData());
        });
    }
    // Counts completions only. A failure is reported before its completion, so once this returns
    // true the matching "F" is already in the order. It gives false after 20 seconds, which the
    // callers turn into a stop of the test.
    bool waitDownloads(int n) const
    {
        return testsupport::waitUntil([&] { return order.count(QLatin1Char('D')) >= n; }, 20000);
    }
    QString order;
    QStringList errors;
    QList<int> codes;
    QList<QByteArray> bodies;
};

} // namespace

TEST(DownloadUrl, AddressesAreDecodedAndJsonObjectsJoined)
{
    struct Case
    {
        const char *what;
        QString given;
        QString fetched;
    };
    // Two levels of escaping: the four backslashes here are two in the JSON text and one in the
    // parsed path, img\a.png. The join gives "https:" + "//cdn.example.org" + "/" + "img/a.png",
    // with the backslash turned into a slash.
    const QString json = QStringLiteral("{\"host\":\"//cdn.example.org\",\"path\":\"img\\\\a.png\"}");
    // A slash is put between host and path only if the path has none. A missing host counts as
    // empty, which leaves "https:/p.png"; the key "hostname" does not stand in for it. "ghost" and
    // "xpath" contain both key words, yet an address that is no object must come through
    // unchanged.
    const Case cases[] = {
        {"a plain address", QStringLiteral("http://127.0.0.1/a.png"), QStringLiteral("http://127.0.0.1/a.png")},
        {"percent-encoded", QStringLiteral("https%3A%2F%2Fcdn.example.org%2Fa%20b.png"),
         QStringLiteral("https://cdn.example.org/a b.png")},
        {"an encoded object with backslashes", QString::fromLatin1(QUrl::toPercentEncoding(json)),
         QStringLiteral("https://cdn.example.org/img/a.png")},
        {"an object whose path begins with a slash",
         QStringLiteral("{\"host\":\"//h.example\",\"path\":\"/p/q.png\"}"), QStringLiteral("https://h.example/p/q.png")},
        {"an object without a host key", QStringLiteral("{\"path\":\"p.png\",\"hostname\":\"x\"}"),
         QStringLiteral("https:/p.png")},
        {"\"host\" without \"path\" stays", QStringLiteral("https://host.example/a.png"),
         QStringLiteral("https://host.example/a.png")},
        {"both words in a plain address stay", QStringLiteral("https://ghost.example/xpath/a.png"),
         QStringLiteral("https://ghost.example/xpath/a.png")},
        {"empty", QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(normalizeDownloadUrl(c.given), c.fetched) << c.what;
}

TEST(DownloadUrl, OnlyHttpAndHttpsAddressesAreFetched)
{
    // The check looks at the address as it would be fetched. The object has no scheme of its own
    // and passes because joining makes it https, while "file%3A..." is refused like its decoded
    // form. The scheme may be in capitals, and an address without one is refused.
    const struct
    {
        QString address;
        bool fetched;
    } cases[] = {
        {QStringLiteral("http://127.0.0.1/a.png"), true},
        {QStringLiteral("HTTPS://cdn.example.org/a.png"), true},
        {QStringLiteral("https%3A%2F%2Fcdn.example.org%2Fa.png"), true},
        {QStringLiteral("{\"host\":\"//h.example\",\"path\":\"/p/q.png\"}"), true},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("file%3A%2F%2F%2Fetc%2Fpasswd"), false},
        {QStringLiteral("qrc:/res/default_avatar.png"), false},
        {QStringLiteral("data:image/png;base64,iVBORw0KGgo="), false},
        {QStringLiteral("ftp://files.example.org/a.png"), false},
        {QStringLiteral("/home/user/a.png"), false},
        {QString(), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(corekit::isFetchableUrl(c.address), c.fetched) << c.address.toStdString();
}

TEST(FileDownloader, FetchesWholeBodiesOneAfterAnother)
{
    Server s;
    FileDownloader downloader(s.url(QStringLiteral("/a.png")), nullptr); // starts at once
    // Connected after the request has begun. The network's answer arrives through the event loop,
    // which runs only in waitDownloads, so its signal is not missed.
    DownloaderLog log(downloader);
    ASSERT_TRUE(log.waitDownloads(1));
    EXPECT_EQ(log.order, QStringLiteral("D"));
    EXPECT_EQ(downloader.downloadedData(), Picture);

    downloader.download(s.url(QStringLiteral("/b.png")));
    ASSERT_TRUE(log.waitDownloads(2));
    EXPECT_EQ(downloader.downloadedData(), QByteArray("second picture")); // each answer replaces the last
    const LocalHttpServer::Request &request = s.server.requests().last();
    EXPECT_EQ(request.method, QByteArray("GET"));
    EXPECT_EQ(request.target, QByteArray("/b.png"));

    FileDownloader idle; // made without an address: asks for nothing
    // A condition that is never true makes this a pause of 200 ms with the event loop running,
    // time enough for an unwanted request to show up.
    testsupport::waitUntil([] { return false; }, 200);
    EXPECT_EQ(idle.downloadedData(), QByteArray());
    // The two requests are /a.png and /b.png; the idle downloader added none.
    EXPECT_EQ(s.server.requests().size(), 2);
}

TEST(FileDownloader, FailuresComeFirstThenTheCompletionWithNoData)
{
    Server s;
    struct Case
    {
        const char *what;
        QString url;
        int error;
    };
    // The first two are answers of the server, the third fails on connecting, and the last three
    // are refused for their scheme or for having none. All six must look alike to the listener
    // apart from the code.
    const Case cases[] = {
        {"404", s.url(QStringLiteral("/missing.png")), QNetworkReply::ContentNotFoundError},
        {"500", s.url(QStringLiteral("/broken.png")), QNetworkReply::InternalServerError},
        {"a closed port", closedPortUrl(), QNetworkReply::ConnectionRefusedError},
        {"a local file", QStringLiteral("file:///etc/hostname"), QNetworkReply::ProtocolUnknownError},
        {"a resource", QStringLiteral("qrc:/res/title.png"), QNetworkReply::ProtocolUnknownError},
        {"no address", QString(), QNetworkReply::ProtocolUnknownError},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh downloader and log for each case, so that the order starts empty and the first
        // code and body belong to this case.
        FileDownloader downloader;
        DownloaderLog log(downloader);
        downloader.download(c.url);
        ASSERT_TRUE(log.waitDownloads(1));
        // A listener that waits only for the completion is still called after a failure, and one
        // that hears both knows of the failure first.
        EXPECT_EQ(log.order, QStringLiteral("FD"));
        ASSERT_EQ(log.codes.size(), 1);
        EXPECT_EQ(log.codes.first(), c.error);
        EXPECT_FALSE(log.errors.first().isEmpty());
        // The 404 and 500 routes do send a body, but the error page must not reach a caller who
        // expects a picture.
        EXPECT_EQ(log.bodies.first(), QByteArray());
    }
}

TEST(FileDownloader, ASlowServerIsWaitedFor)
{
    Server s;
    QElapsedTimer clock;
    clock.start();
    FileDownloader downloader(s.url(QStringLiteral("/slow.png")), nullptr);
    DownloaderLog log(downloader);
    ASSERT_TRUE(log.waitDownloads(1));
    // 100 ms less than the server's delay, to allow for coarse timers. The clock started before
    // the request, so the delay lies wholly within the measured time.
    EXPECT_GE(clock.elapsed(), 1400);
    EXPECT_EQ(log.order, QStringLiteral("D"));
    EXPECT_EQ(downloader.downloadedData(), QByteArray("slow picture"));
}

namespace {

// One downloadedFinished signal: the tag that the caller gave with the request, and the body,
// which is empty after a failure.
struct Answer
{
    QVariant sign;
    QByteArray data;
};

// Records one controller's signals, "D" and "F" in their order together with the tags. The two
// controllers get a log each, so an answer that reached the wrong one would show up there.
class CtrlLog
{
public:
    explicit CtrlLog(FileDownloaderCtrl &ctrl)
    {
        QObject::connect(&ctrl, &FileDownloaderCtrl::downloadedFinished, [this](const QVariant &sign, const QByteArray &data) {
            order += QLatin1Char('D');
            answers.append({sign, data});
        });
        QObject::connect(&ctrl, &FileDownloaderCtrl::downloadFailed, [this](const QVariant &sign, const QString &error) {
            order += QLatin1Char('F');
            failed.append(sign);
            EXPECT_FALSE(error.isEmpty());
        });
    }
    // Waits for completions, which failed requests have too; n is therefore the number of requests
    // expected to end, whatever their outcome.
    bool wait(int n) const
    {
        return testsupport::waitUntil([&] { return answers.size() >= n; }, 20000);
    }
    QByteArray dataOf(const QVariant &sign) const
    {
        for (const Answer &a : answers)
            if (a.sign == sign)
                return a.data;
        // Differs from the empty body of a failed request, so a tag that was never answered cannot
        // pass for one that failed.
        return "(none)";
    }
    QString order;
    QList<Answer> answers;
    QVariantList failed;
};

} // namespace

TEST(FileDownloaderCtrl, TwoControllersAtOnceEachHearOnlyTheirOwn)
{
    Server s;
    FileDownloaderCtrl pages;
    FileDownloaderCtrl avatars;
    CtrlLog pagesLog(pages);
    CtrlLog avatarsLog(avatars);

    // The slow one is asked first and answered last; all four run at the same time.
    pages.download(s.url(QStringLiteral("/slow.png")), QStringLiteral("0000000001"));
    // The tags here are numbers and those of the other controller strings: the tag is a QVariant
    // and comes back as it was given.
    avatars.download(s.url(QStringLiteral("/a.png")), 3);
    pages.download(s.url(QStringLiteral("/b.png")), QStringLiteral("0000000002"));
    avatars.download(s.url(QStringLiteral("/missing.png")), -999);
    ASSERT_TRUE(pagesLog.wait(2));
    ASSERT_TRUE(avatarsLog.wait(2));
    testsupport::waitUntil([] { return false; }, 200); // nothing more comes

    ASSERT_EQ(pagesLog.answers.size(), 2);
    // Answers come in the order in which they finish, not in that of the requests: /b.png
    // overtakes /slow.png by about 1500 ms. Only the tag tells which request an answer belongs to.
    EXPECT_EQ(pagesLog.answers.at(0).sign, QVariant(QStringLiteral("0000000002")));
    EXPECT_EQ(pagesLog.answers.at(1).sign, QVariant(QStringLiteral("0000000001")));
    EXPECT_EQ(pagesLog.dataOf(QStringLiteral("0000000001")), QByteArray("slow picture"));
    EXPECT_EQ(pagesLog.dataOf(QStringLiteral("0000000002")), QByteArray("second picture"));
    EXPECT_EQ(pagesLog.order, QStringLiteral("DD"));

    ASSERT_EQ(avatarsLog.answers.size(), 2);
    EXPECT_EQ(avatarsLog.dataOf(3), Picture);
    EXPECT_EQ(avatarsLog.dataOf(-999), QByteArray()); // the 404's page is not handed over
    EXPECT_EQ(avatarsLog.failed, QVariantList{-999});
    // The failure comes before its own completion, but /a.png runs alongside and may finish before
    // or after that failure. So both orders are right, while "DDF" would mean a failure told after
    // its completion.
    EXPECT_TRUE(avatarsLog.order == QStringLiteral("DFD") || avatarsLog.order == QStringLiteral("FDD")) << qPrintable(avatarsLog.order);
}

TEST(FileDownloaderCtrl, EmptyAddressesClosedPortsAndControllersThatGo)
{
    Server s;
    FileDownloaderCtrl ctrl;
    CtrlLog log(ctrl);
    // FileDownloader answers an empty address with a failure and a completion, the controller with
    // silence. The first answer below must therefore carry tag 2.
    ctrl.download(QString(), 1); // sends nothing, emits nothing
    ctrl.download(closedPortUrl(), 2);
    ASSERT_TRUE(log.wait(1));
    EXPECT_EQ(log.order, QStringLiteral("FD"));
    EXPECT_EQ(log.answers.first().sign, QVariant(2));
    EXPECT_EQ(log.answers.first().data, QByteArray());

    // A controller that goes drops its open requests without a word; the others go on.
    auto gone = std::make_unique<FileDownloaderCtrl>();
    // Lives longer than the controller it watches, so that it can show afterwards that nothing was
    // reported, neither while the controller went nor later.
    CtrlLog goneLog(*gone);
    gone->download(s.url(QStringLiteral("/never.png")), 10);
    gone->download(s.url(QStringLiteral("/slow.png")), 11);
    ctrl.download(s.url(QStringLiteral("/slow.png")), 12);
    // Both requests for the slow picture must have reached the server before the controller goes.
    // Otherwise the test might drop a request that was never sent, and prove nothing about open
    // ones.
    ASSERT_TRUE(testsupport::waitUntil([&] { return s.server.hits(QStringLiteral("/slow.png")) == 2; }, 10000));
    gone.reset();
    ASSERT_TRUE(log.wait(2));
    // Position 0 holds the answer of the closed port, so this is the second one, from the
    // controller that stayed.
    EXPECT_EQ(log.answers.at(1).sign, QVariant(12));
    EXPECT_EQ(log.answers.at(1).data, QByteArray("slow picture"));
    // Tag 11 was asked before tag 12 with the same delay, so its answer would be due by now. The
    // pause leaves 300 ms more for a late signal.
    testsupport::waitUntil([] { return false; }, 300);
    EXPECT_TRUE(goneLog.answers.isEmpty());
    EXPECT_EQ(log.answers.size(), 2);
    // Dropping the request does not make anyone send it again.
    EXPECT_EQ(s.server.hits(QStringLiteral("/never.png")), 1);
}

TEST(FileDownloader2, TheCallerReadsTheReply)
{
    Server s;
    FileDownloader2 downloader;
    struct Case
    {
        QString url;
        int error;
        QByteArray body;
    };
    const Case cases[] = {
        {s.url(QStringLiteral("/a.png")), QNetworkReply::NoError, Picture},
        {QString::fromLatin1(QUrl::toPercentEncoding(s.url(QStringLiteral("/b.png")))), QNetworkReply::NoError,
         "second picture"},
        {s.url(QStringLiteral("/missing.png")), QNetworkReply::ContentNotFoundError, "<html>not here</html>"},
        {QStringLiteral("file:///etc/hostname"), QNetworkReply::ProtocolUnknownError, QByteArray()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        // The caller owns the reply. It is deleted at the end of each round, while the downloader
        // declared outside the loop is still alive.
        std::unique_ptr<QNetworkReply> reply(downloader.download(c.url));
        // A refused scheme also yields a reply, one that carries the error, so callers handle it
        // in the same way as a network failure.
        ASSERT_NE(reply, nullptr);
        // Asks for the state instead of waiting for the finished signal, so a reply that had
        // already ended when it was returned is not waited for in vain.
        ASSERT_TRUE(testsupport::waitUntil([&] { return reply->isFinished(); }, 20000));
        EXPECT_EQ(reply->error(), c.error);
        // Here the 404's page does reach the caller, in contrast to the other two downloaders:
        // whoever reads the reply has to look at error() first.
        EXPECT_EQ(reply->readAll(), c.body);
    }
}

namespace {

// Hands the folder with the certificates from the parent process to the child; both sides use this
// one name.
const char kTlsFixture[] = "TAVORA_DOWNLOAD_TLS_FIXTURE";

} // namespace

// The CAs are taken once per process, by the first downloader: the checks run in a fresh
// process of this program, with the test CA in its application's "ca" folder.
TEST(DownloadTls, TheCaFolderIsTrustedAndAnUnknownCaFails)
{
    // Must outlive the child, which reads the certificates from it; the folder is removed when the
    // test ends.
    QTemporaryDir fixture;
    ASSERT_TRUE(fixture.isValid());
    testsupport::TestCertificates certificates(fixture.path());
    ASSERT_TRUE(certificates.makeCa());
    ASSERT_TRUE(certificates.makeServer(QStringLiteral("good"), QStringLiteral("IP:127.0.0.1"), true));
    ASSERT_TRUE(certificates.makeServer(QStringLiteral("rogue"), QStringLiteral("IP:127.0.0.1"), false));

    QProcess child;
    // Starts from a copy of the parent's environment, since setProcessEnvironment replaces all of
    // it and the child needs the usual variables to run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kTlsFixture), fixture.path());
    child.setProcessEnvironment(env);
    // One stream for both channels, so the messages printed on a failure below contain the child's
    // test results and its warnings in the order of writing.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child test is disabled so that a normal run passes it over. It needs the flag to run at
    // all, and the filter keeps the child from running the other tests, this one included.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=DownloadTlsChild.DISABLED_*")});
    // The limit covers several waits of up to 20 seconds each in the child. False is returned as
    // well when the child could not be started.
    ASSERT_TRUE(child.waitForFinished(180000)) << "the TLS child did not end";
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // An exit code of 0 is not enough, as a filter that matches no test also ends with 0. This
    // line proves that the child's one test ran and passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// Only as the child of the test above.
TEST(DownloadTlsChild, DISABLED_Run)
{
    const QString fixture = qEnvironmentVariable(kTlsFixture);
    ASSERT_FALSE(fixture.isEmpty()) << "started without " << kTlsFixture;
    ASSERT_TRUE(QSslSocket::supportsSsl());
    // Made on the folder that the parent has filled; nothing is created here, the files are only
    // looked up.
    testsupport::TestCertificates certificates(fixture);
    // The folder must be ready before the first downloader of this process is made, as a CA put
    // there later would not be taken up.
    const QString caFolder = totalcommon::applicationFolder() + QStringLiteral("/ca");
    ASSERT_TRUE(QDir().mkpath(caFolder));
    ASSERT_TRUE(QFile::copy(certificates.caDerPath(), caFolder + QStringLiteral("/test-ca.der")));

    // Not started yet: the certificate and the additional route are set first.
    Server good(false);
    good.server.setTls(certificates.certificate(QStringLiteral("good")), certificates.key(QStringLiteral("good")));
    good.server.route(QStringLiteral("/img/a.png"), {200, Picture, 0, false, "image/png"});
    ASSERT_TRUE(good.server.start());
    // Has the same routes as the good server, so /a.png would be delivered if the handshake went
    // through. A missing answer is thus due to the certificate alone.
    Server rogue(false);
    rogue.server.setTls(certificates.certificate(QStringLiteral("rogue")), certificates.key(QStringLiteral("rogue")));
    ASSERT_TRUE(rogue.server.start());
    auto https = [](const Server &s, const QString &path) { return s.url(path); }; // TLS servers speak https

    {
        SCOPED_TRACE("FileDownloader");
        FileDownloader downloader(https(good, QStringLiteral("/a.png")), nullptr);
        DownloaderLog log(downloader);
        ASSERT_TRUE(log.waitDownloads(1));
        EXPECT_EQ(log.order, QStringLiteral("D"));
        EXPECT_EQ(log.bodies.first(), Picture);

        downloader.download(https(rogue, QStringLiteral("/a.png")));
        ASSERT_TRUE(log.waitDownloads(2));
        // The first "D" is the good server's picture; "EFD" belongs to the rogue one. The same
        // downloader is used for both, so trusting the first server has no effect on the second.
        EXPECT_EQ(log.order, QStringLiteral("DEFD")); // the certificate's errors, the failure, the end
        EXPECT_EQ(log.codes.last(), QNetworkReply::SslHandshakeFailedError);
        EXPECT_EQ(log.bodies.last(), QByteArray());
        // The connection ends in the handshake, before any HTTP request could be answered.
        EXPECT_EQ(rogue.server.answered(), 0);
    }
    {
        SCOPED_TRACE("FileDownloaderCtrl, with a service's address object");
        FileDownloaderCtrl ctrl;
        CtrlLog log(ctrl);
        // The port is filled in before the encoding below, since the encoded text is full of
        // sequences such as %22 that arg() would take for place markers. Decoded and joined, the
        // address ends in /img/a.png, the route added above.
        const QString object = QStringLiteral("{\"host\":\"//127.0.0.1:%1\",\"path\":\"img\\\\a.png\"}").arg(good.server.port());
        ctrl.download(QString::fromLatin1(QUrl::toPercentEncoding(object)), QStringLiteral("0000000007"));
        ctrl.download(https(rogue, QStringLiteral("/a.png")), QStringLiteral("0000000008"));
        ASSERT_TRUE(log.wait(2));
        EXPECT_EQ(log.dataOf(QStringLiteral("0000000007")), Picture);
        EXPECT_EQ(log.dataOf(QStringLiteral("0000000008")), QByteArray());
        EXPECT_EQ(log.failed, QVariantList{QStringLiteral("0000000008")});
        // The hit proves that the joined path was asked for; the body alone would not, because
        // /a.png delivers the same bytes.
        EXPECT_EQ(good.server.hits(QStringLiteral("/img/a.png")), 1);
    }
    {
        SCOPED_TRACE("FileDownloader2");
        FileDownloader2 downloader;
        std::unique_ptr<QNetworkReply> ok(downloader.download(https(good, QStringLiteral("/a.png"))));
        std::unique_ptr<QNetworkReply> refused(downloader.download(https(rogue, QStringLiteral("/a.png"))));
        // Both requests run at once on one downloader, and the refused one must not disturb the
        // other. The replies are declared after the downloader and so are deleted before it.
        ASSERT_TRUE(testsupport::waitUntil([&] { return ok->isFinished() && refused->isFinished(); }, 20000));
        EXPECT_EQ(ok->error(), QNetworkReply::NoError);
        EXPECT_EQ(ok->readAll(), Picture);
        EXPECT_EQ(refused->error(), QNetworkReply::SslHandshakeFailedError);
    }
}
