// The layer's life: the log carries its own lines and the codec library's errors, not its
// per-frame chatter, each with the user pointer given to init; after uninit, which returns
// promptly also while a connection hangs, no callback comes, and the layer can be used again.
#include "castfixture.h"

#include <QElapsedTimer>
#include <QTcpServer>

#include <algorithm>

using namespace castcoretest;

namespace {

class CastLife : public CastTest
{
};

std::size_t linesStartingWith(const std::vector<std::string> &lines, const std::string &start)
{
    return std::size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string &line) { return line.rfind(start, 0) == 0; }));
}

} // namespace

TEST_F(CastLife, TheLogCarriesTheLayersLinesAndTheCodecLibrarysErrors)
{
    ASSERT_EQ(cast()->start(cardPush(QStringLiteral("rtmp://127.0.0.1:%1/halvex").arg(closedPort()), QStringLiteral("log"))), 0);
    ASSERT_TRUE(waitForStatuses(2));
    cast()->stop();
    const std::vector<std::string> refused = callbacks::lines();
    EXPECT_GT(linesStartingWith(refused, "castcore: streaming to rtmp://127.0.0.1:"), 0u);
    EXPECT_GT(linesStartingWith(refused, "ffmpeg: "), 0u) << "the codec library's error on the refused connection";
    EXPECT_TRUE(callbacks::userAlwaysGiven());

    // A stream that runs well says what it does once, not every frame.
    startServer();
    showCard();
    callbacks::clear();
    ASSERT_EQ(cast()->start(cardPush(m_server.url(), QStringLiteral("quiet"))), 0);
    ASSERT_TRUE(waitForStatuses(4));
    cast()->stop();
    const std::vector<std::string> lines = callbacks::lines();
    EXPECT_GT(linesStartingWith(lines, "castcore: connected to rtmp://127.0.0.1:"), 0u);
    EXPECT_LT(lines.size(), 20u) << "no per-frame lines";
}

TEST_F(CastLife, NothingCallsBackAfterUninitAlsoWhileAConnectionHangs)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    ASSERT_EQ(cast()->start(cardPush(QStringLiteral("rtmp://127.0.0.1:%1/halvex").arg(silent.serverPort()), QStringLiteral("hang"))), 0);
    ASSERT_EQ(cast()->startRecord(filePath(QStringLiteral("life.flv")).toLocal8Bit().constData()), 0);
    ASSERT_TRUE(waitForStatuses(2));

    QElapsedTimer clock;
    clock.start();
    cast()->uninit();
    EXPECT_LT(clock.elapsed(), 4000);
    const std::size_t lines = callbacks::lines().size();
    const std::size_t statuses = callbacks::statuses().size();
    letRun(1500);
    EXPECT_EQ(callbacks::lines().size(), lines);
    EXPECT_EQ(callbacks::statuses().size(), statuses);
    EXPECT_FALSE(cast()->muteMic(true)) << "no capture runs";
    EXPECT_GT(cast()->stopRecord(), 0) << "uninit finished the recording";

    // Initialised again, it records as before.
    ASSERT_EQ(cast()->init(NDWindowHandle(0x5a17), &callbacks::onLog, nullptr, false), 0);
    ASSERT_EQ(cast()->startRecord(filePath(QStringLiteral("again.flv")).toLocal8Bit().constData()), 0);
    letRun(1000);
    EXPECT_LE(cast()->stopRecord(), 0);
}
