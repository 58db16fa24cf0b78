// Pushes that cannot go anywhere, and starts that are refused: a closed port and a server that
// accepts and never answers show as not connected with no bytes, and stop returns within a
// bound; unusable parameters give a result above 0; the capture rectangle is clipped to the
// display and its odd sizes rounded down.
#include "castfixture.h"

#include <QElapsedTimer>
#include <QTcpServer>

using namespace castcoretest;

namespace {

class CastRefusal : public CastTest
{
protected:
    // Statuses of a push that cannot connect: not connected, nothing sent; then a prompt stop.
    void expectNothingSentAndAPromptStop()
    {
        ASSERT_TRUE(waitForStatuses(3));
        for (const StatusRecord &record : callbacks::statuses()) {
            EXPECT_FALSE(record.status.connected());
            EXPECT_EQ(record.status.bytesPerSecond, 0u);
            EXPECT_EQ(record.status.totalKilobytes, 0u);
            EXPECT_GT(record.status.framesCaptured, 0u) << "the capture runs all the same";
        }
        QElapsedTimer clock;
        clock.start();
        cast()->stop();
        EXPECT_LT(clock.elapsed(), 3000);
        const std::size_t after = callbacks::statuses().size();
        letRun(1500);
        EXPECT_EQ(callbacks::statuses().size(), after) << "no status once stop has returned";
    }
};

bool logged(const std::string &part)
{
    for (const std::string &line : callbacks::lines())
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST_F(CastRefusal, AClosedPortIsNotConnectedAndStopsAtOnce)
{
    const QString url = QStringLiteral("rtmp://127.0.0.1:%1/halvex").arg(closedPort());
    ASSERT_EQ(cast()->start(cardPush(url, QStringLiteral("nowhere"))), 0);
    expectNothingSentAndAPromptStop();
    EXPECT_TRUE(logged("the connection to rtmp://127.0.0.1:")) << "the failure is in the log";
}

TEST_F(CastRefusal, AServerThatNeverAnswersIsNotConnectedAndStopsAtOnce)
{
    QTcpServer silent; // takes the connection, says nothing
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const QString url = QStringLiteral("rtmp://127.0.0.1:%1/halvex").arg(silent.serverPort());
    ASSERT_EQ(cast()->start(cardPush(url, QStringLiteral("silence"))), 0);
    expectNothingSentAndAPromptStop();
}

TEST_F(CastRefusal, UnusableStartsAreRefused)
{
    const QString url = QStringLiteral("rtmp://127.0.0.1:%1/halvex").arg(closedPort());
    struct Case
    {
        const char *what;
        NDParams params;
    };
    std::vector<Case> cases;
    cases.push_back({"no push URL", cardPush(QString(), QStringLiteral("s"))});
    cases.push_back({"another protocol", cardPush(QStringLiteral("file:///tmp/x"), QStringLiteral("s"))});
    cases.push_back({"no server", cardPush(QStringLiteral("rtmp://"), QStringLiteral("s"))});
    cases.push_back({"no stream name", cardPush(url, QString())});
    cases.push_back({"off the display", cardPush(url, QStringLiteral("s"), {480, 270}, {5000, 5000, 640, 360})});
    cases.push_back({"one pixel", cardPush(url, QStringLiteral("s"), {480, 270}, {0, 0, 1, 1})});
    for (const Case &c : cases)
        EXPECT_GT(cast()->start(c.params), 0) << c.what;
    EXPECT_TRUE(callbacks::statuses().empty());

    ASSERT_EQ(cast()->start(cardPush(url, QStringLiteral("first"))), 0);
    EXPECT_GT(cast()->start(cardPush(url, QStringLiteral("second"))), 0) << "a stream runs already";
    EXPECT_TRUE(logged("a stream runs already"));
}

TEST_F(CastRefusal, TheRectangleIsClippedToTheDisplayAndEven)
{
    const QString url = QStringLiteral("rtmp://127.0.0.1:%1/halvex").arg(closedPort());
    struct Case
    {
        QRect area;
        QSize output;     // 0 x 0: the capture size
        QSize expected;
    };
    const Case cases[] = {
        {{1800, 1000, 301, 200}, {0, 0}, {120, 80}},  // past the display's corner (1920 x 1080)
        {{-50, 10, 251, 101}, {0, 0}, {200, 100}},    // before its edge, odd sizes
        {{0, 0, 640, 360}, {321, 181}, {320, 180}},   // an odd output size
    };
    for (const Case &c : cases) {
        callbacks::clear();
        ASSERT_EQ(cast()->start(cardPush(url, QStringLiteral("clip"), c.output, c.area)), 0);
        ASSERT_TRUE(waitForStatuses(1));
        const NDStreamStatus status = callbacks::statuses().front().status;
        EXPECT_EQ(QSize(int(status.outputWidth), int(status.outputHeight)), c.expected)
            << c.area.x() << "," << c.area.y() << " " << c.area.width() << "x" << c.area.height();
        cast()->stop();
    }
}
