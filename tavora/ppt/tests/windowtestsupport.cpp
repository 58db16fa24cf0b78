/*
 * Lets the courseware window's tests run against a local classroom service, real settings and a
 * shown window. The service starts on first use and is shared by the whole test program; its host
 * table is read once, right after the start, so the host lookups call service() before they touch
 * it. A test notes an event number, acts on the window, then polls the service for the page calls,
 * messages or requests that came after that number. The fixture rewrites the process-wide state
 * before each test, because the singletons outlive the window.
 */
#include "windowtestsupport.h"

#include <ppt/coursewareaddress.h>
#include <ppt/pptwindow.h>

#include <corekit/corekit.h>
#include <corekit/datasingleton.h>
#include <corekit/totalcommon.h>
#include <mirrow/mirrow.h>

#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <QFile>
#include <QJsonDocument>
#include <QSettings>
#include <QTest>

namespace windowtest {

namespace {

std::unique_ptr<ClassroomService> g_service;

// Googletest runs this after the last test, so the service is stopped before the program's static
// objects are destroyed.
class StopService : public ::testing::Environment
{
public:
    void TearDown() override { g_service.reset(); }
};
// The initializer is what matters: it registers the environment during static initialization, and
// googletest owns the object from then on.
const auto *const g_stop = ::testing::AddGlobalTestEnvironment(new StopService);

// Host name to an object with "url" and "authority"; filled only by service().
QJsonObject g_hosts;

} // namespace

ClassroomService &service()
{
    // The pointer is set before start() runs, so a failed start is reported once and later calls
    // do not try again.
    if (!g_service) {
        g_service = std::make_unique<ClassroomService>();
        QString error;
        const bool started = g_service->start(
            &error, {QStringLiteral("--ca-dir"), reportlog::appFolder() + QStringLiteral("/ca"),
                     QStringLiteral("--serve-courseware")});
        EXPECT_TRUE(started) << error.toStdString();
        g_hosts = g_service->call(QStringLiteral("courseware_hosts")).value(QStringLiteral("hosts")).toObject();
    }
    return *g_service;
}

QJsonObject control(const QString &cmd, const QJsonObject &args)
{
    const QJsonObject answer = service().call(cmd, args);
    // EXPECT rather than ASSERT, since a fatal assertion cannot stand in a function that returns a
    // value; the answer comes back either way.
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool())
        << cmd.toStdString() << ": " << answer.value(QStringLiteral("error")).toString().toStdString();
    return answer;
}

QString hostUrl(const QString &name)
{
    service();
    return g_hosts.value(name).toObject().value(QStringLiteral("url")).toString();
}

QString authority(const QString &name)
{
    service();
    return g_hosts.value(name).toObject().value(QStringLiteral("authority")).toString();
}

// Only the authority of "ppt_cn" is compared; any other domain yields "ppt_int".
QString hostOfDomain(bool other)
{
    const QString domain = DataSingleton::Instance()->getPptDomain(other);
    return domain == authority(QStringLiteral("ppt_cn")) ? QStringLiteral("ppt_cn") : QStringLiteral("ppt_int");
}

void setHostDown(const QString &name, bool down)
{
    control(QStringLiteral("courseware_host_down"), {{QStringLiteral("host"), name}, {QStringLiteral("down"), down}});
}

QJsonArray pageCalls(const QString &fn, int since, int count, int timeoutMs)
{
    return service().waitEvents({{QStringLiteral("event"), QStringLiteral("courseware_page_call")},
                                 {QStringLiteral("fn"), fn}},
                                count, since, timeoutMs);
}

// The page's "send" call carries the message as JSON text in its first argument. The result may
// hold more than `count` messages, or fewer when the deadline passes, so callers check its size.
QJsonArray sentMessages(const QString &type, int since, int count, int timeoutMs)
{
    QJsonArray found;
    testsupport::waitUntil(
        [&] {
            // Each poll reads all events from `since` again; without the reset, a message seen in
            // two polls would be listed twice.
            found = QJsonArray();
            for (const QJsonValue &call : service().events({{QStringLiteral("event"), QStringLiteral("courseware_page_call")},
                                                            {QStringLiteral("fn"), QStringLiteral("send")}},
                                                           since)) {
                const QString text = call.toObject().value(QStringLiteral("args")).toArray().at(0).toString();
                const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
                // Messages name their type under either key; "msgType" wins when both are present.
                const QString kind = message.contains(QStringLiteral("msgType"))
                                         ? message.value(QStringLiteral("msgType")).toString()
                                         : message.value(QStringLiteral("msg_type")).toString();
                if (kind == type)
                    found.append(message);
            }
            return found.size() >= count;
        },
        timeoutMs);
    return found;
}

QJsonArray requests(const QJsonObject &where, int since, int count, int timeoutMs)
{
    QJsonObject filter = where;
    // Inserted last, so an "event" key in `where` is overwritten.
    filter.insert(QStringLiteral("event"), QStringLiteral("courseware_request"));
    return service().waitEvents(filter, count, since, timeoutMs);
}

void WindowTest::SetUpTestSuite()
{
    service();
    QSettings *ini = CoreKit::Instance()->globalSettings();
    ini->setValue(QStringLiteral("/cdn/ppt_cn"), authority(QStringLiteral("ppt_cn")));
    ini->setValue(QStringLiteral("/cdn/ppt_int"), authority(QStringLiteral("ppt_int")));
    // The hosts are 127.0.0.1 on two ports: the label is the address's end before the port.
    ini->setValue(QStringLiteral("/cdn/domain_label"), QStringLiteral("0.1"));
    const QString page = totalcommon::applicationFolder() + QStringLiteral("/default.html");
    // QFile::copy does not overwrite, so a page left by an earlier run must go first.
    QFile::remove(page);
    QFile::copy(qEnvironmentVariable("TAVORA_BIN_DIR") + QStringLiteral("/default.html"), page);
}

void WindowTest::SetUp()
{
    Mirrow *user = Mirrow::getInstance();
    user->m_pJoinRoomInfo->user_type = 3;
    user->m_pJoinRoomInfo->live_id = QStringLiteral("20481");
    user->m_pJoinRoomInfo->user_id = QStringLiteral("1001");
    user->m_liveConfigInfo.reactive_frames_url = hostUrl(QStringLiteral("ppt_cn")) + QStringLiteral("/frames/");
    DataSingleton *state = DataSingleton::Instance();
    state->setClassType(GlobalEnum::ClassTypeOVN);
    state->setLiveStatus(GlobalEnum::LiveBegun);
    state->setBoardStatus(DataSingleton::BoardCourseware);
    state->setPptSize(QSize(1000, 700));
    state->setPPtPageStepChangeByBtnClicked(true);
    // Both hosts are brought up again in case the previous test left one down.
    setHostDown(QStringLiteral("ppt_cn"), false);
    setHostDown(QStringLiteral("ppt_int"), false);
    m_window = std::make_unique<PPTWindow>(nullptr);
    m_window->placeView(0, 0, 1000, 700);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
}

void WindowTest::TearDown()
{
    m_window.reset();
}

void WindowTest::loadViewer(const QString &pptId, int page, const QString &host)
{
    // Taken before the load: a "pptLoadingEnd" of an earlier page is not counted, and a quick one
    // is not missed.
    const int since = service().nextSeq();
    m_window->setCurrentPptID(pptId);
    m_window->setCurrentPage(page);
    m_window->setUrl(coursewareaddress::pageUrl(hostUrl(host) + QStringLiteral("/ppt/"), pptId), false);
    // Exactly one message passes; none before the deadline, or two, fails. A fatal failure here
    // leaves only this helper, not the test that called it.
    ASSERT_EQ(sentMessages(QStringLiteral("pptLoadingEnd"), since).size(), 1) << "the viewer page did not load";
}

void WindowTest::loadFrames()
{
    // Unlike loadViewer(), returns without waiting for the page.
    m_window->setUrl(QString(), true);
}

} // namespace windowtest
