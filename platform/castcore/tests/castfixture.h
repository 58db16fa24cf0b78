// What the layer's tests share: the callbacks' records (lines and statuses with the threads they
// came on), the layer initialised with them for each test and left with nothing running, the
// local RTMP server, the colour card, and the parameters of a push of the card.
#pragma once

#include "colourcard.h"

#include <castcore/ndbroadcast.h>

#include <testsupport/rtmpserver.h>

#include <gtest/gtest.h>

#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace castcoretest {

struct StatusRecord
{
    NDStreamStatus status;
    std::thread::id thread;
};

// The callbacks the layer is given: every call noted under a lock.
namespace callbacks {
void onLog(const char *text, void *user);
void onStatus(NDStreamStatus status);
std::vector<std::string> lines();
std::vector<StatusRecord> statuses();
// The user pointer of every log call was the one given to init.
bool userAlwaysGiven();
void clear();
} // namespace callbacks

// Waits until count statuses have come since the last clear.
bool waitForStatuses(std::size_t count, int timeoutMs = 20000);
// Lets the layer run for ms milliseconds (with the event loop going).
void letRun(int ms);

// Points this process's sound at a server that does not exist (so that no session's server is
// ever heard); the tests of the sound start one of their own.
void withoutSoundServer();

// A port of 127.0.0.1 on which nothing listens.
quint16 closedPort();

class CastTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    NDBroadcast *cast() { return NDBroadcast::getInstance(); }
    // Starts the RTMP server of this test (its recordings in a folder of their own); fails the
    // test otherwise.
    void startServer();
    // Shows the card; fails the test otherwise.
    void showCard();
    // A push of the card (or of area) to url/stream at output size, 15 fps, 400 kbit/s, a key
    // frame every 30, 44100 Hz mono at 64 kbit/s, with the status callback.
    static NDParams cardPush(const QString &url, const QString &stream, QSize output = {480, 270},
                             QRect area = ColourCard::place());
    QString filePath(const QString &name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
    RtmpServer m_server;
    std::unique_ptr<ColourCard> m_card;
};

} // namespace castcoretest
