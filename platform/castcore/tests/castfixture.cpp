// The layer's test fixture.
#include "castfixture.h"

#include <testsupport/waituntil.h>

#include <QDir>
#include <QTcpServer>

#include <mutex>

namespace castcoretest {
namespace {

// Keeps one record for the whole process of what the layer calls back, and sets the layer up and
// down around each test. The callbacks append under a mutex and the readers return copies made
// under the same mutex, so a test can examine a list while callbacks go on. SetUp gives init the
// log callback with the address of userMarker, whose value is not used; the status callback
// travels in the parameters that cardPush fills in.
int userMarker = 0;

std::mutex recordsMutex;
std::vector<std::string> loggedLines;  // guarded by recordsMutex
std::vector<StatusRecord> statusRecords; // guarded by recordsMutex
// Once true it stays true: clear empties the two lists but leaves this flag, so a log call with
// another pointer counts for later tests of the process too.
bool foreignUser = false;              // guarded by recordsMutex

} // namespace

namespace callbacks {

void onLog(const char *text, void *user)
{
    std::lock_guard<std::mutex> lock(recordsMutex);
    // A std::string must not be built from a null pointer, so null is noted as an empty line.
    loggedLines.emplace_back(text ? text : "");
    foreignUser = foreignUser || user != &userMarker;
}

void onStatus(NDStreamStatus status)
{
    std::lock_guard<std::mutex> lock(recordsMutex);
    statusRecords.push_back({status, std::this_thread::get_id()});
}

std::vector<std::string> lines()
{
    std::lock_guard<std::mutex> lock(recordsMutex);
    return loggedLines;
}

std::vector<StatusRecord> statuses()
{
    std::lock_guard<std::mutex> lock(recordsMutex);
    return statusRecords;
}

bool userAlwaysGiven()
{
    std::lock_guard<std::mutex> lock(recordsMutex);
    return !foreignUser;
}

void clear()
{
    std::lock_guard<std::mutex> lock(recordsMutex);
    loggedLines.clear();
    statusRecords.clear();
}

} // namespace callbacks

bool waitForStatuses(std::size_t count, int timeoutMs)
{
    // Each check copies the list and lets go of the lock, so callbacks can add to it between
    // checks.
    return testsupport::waitUntil([count] { return callbacks::statuses().size() >= count; }, timeoutMs);
}

void letRun(int ms)
{
    // The condition never holds, so the wait lasts its whole time.
    testsupport::waitUntil([] { return false; }, ms);
}

void withoutSoundServer()
{
    qputenv("PULSE_SERVER", "unix:/nonexistent/castcore-tests-no-sound-server");
    qputenv("PULSE_CLIENTCONFIG", "/nonexistent/client.conf");
}

namespace {

class NoSoundServer : public ::testing::Environment
{
public:
    void SetUp() override { withoutSoundServer(); }
};
// googletest owns the environment and runs its SetUp before the first test; registering it in an
// initialiser spares the tests a main of their own.
const auto *const noSoundServer = ::testing::AddGlobalTestEnvironment(new NoSoundServer);

} // namespace

quint16 closedPort()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free port; its number must be read before close, after which
    // serverPort returns 0.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void CastTest::SetUp()
{
    ASSERT_TRUE(m_folder.isValid());
    // Emptied before init, so that what init logs is kept for this test.
    callbacks::clear();
    ASSERT_EQ(cast()->init(NDWindowHandle(0x5a17), &callbacks::onLog, &userMarker, false), 0);
}

void CastTest::TearDown()
{
    // googletest calls TearDown also after a failed assertion in the test, so a push or recording
    // may still run here. The server goes last, once the layer has finished with it.
    cast()->stop();
    cast()->stopRecord();
    cast()->uninit();
    m_server.stop();
}

void CastTest::startServer()
{
    // The server's recordings apart from the layer's.
    const QString recordings = m_folder.filePath(QStringLiteral("server"));
    ASSERT_TRUE(QDir().mkpath(recordings));
    QString error;
    ASSERT_TRUE(m_server.start(&error, recordings)) << error.toStdString();
}

void CastTest::showCard()
{
    m_card = std::make_unique<ColourCard>();
    ASSERT_TRUE(m_card->showOnScreen());
    letRun(200); // painted
}

NDParams CastTest::cardPush(const QString &url, const QString &stream, QSize output, QRect area)
{
    NDParams params;
    params.pushUrl = url.toStdString();
    params.streamName = stream.toStdString();
    params.drawPointer = false;
    params.captureRect = {area.x(), area.y(), area.width(), area.height()};
    params.outputWidth = output.width();
    params.outputHeight = output.height();
    params.videoBitRate = 400;
    params.frameRate = 15;
    params.keyFrameInterval = 30;
    params.audioSampleRate = 44100;
    params.audioChannels = 1;
    params.audioBitRate = 64;
    params.statusCallback = &callbacks::onStatus;
    return params;
}

} // namespace castcoretest
