// The microphone meter: the level of real PCM blocks, muting, the teacher's bar (at most one
// update a period, with the held peak), and the sine source of a sound server of the test's own
// heard through AudioLevels and TeaMicProgress. Without a sound server there is no microphone
// and no signal (a run of its own, TAVORA_TEST_NO_MICROPHONE).
#include "audiolevels.h"
#include "audiolevelsiodevice.h"
#include "teamicprogress.h"

#include <pusherlink/devicesetting.h>

#include <corekit/progressbar.h>
#include <corekit/resourcefiles.h>

#include <testsupport/gallery.h>
#include <testsupport/pulseserver.h>
#include <testsupport/qtprinters.h>
#include <testsupport/waituntil.h>

#include <gtest/gtest.h>

#include <QAudioDeviceInfo>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtEndian>

#include <memory>

namespace {

bool noMicrophoneRun()
{
    return !qEnvironmentVariableIsEmpty("TAVORA_TEST_NO_MICROPHONE");
}

// The server's devices: a null sink with a sine played into it, whose monitor is the microphone
// (it starts quickly), and a second sine source, the default one.
const QString sineSourceName = QStringLiteral("test_speaker.monitor");
const QString secondSourceName = QStringLiteral("test_sine");

std::unique_ptr<PulseServer> pulseServer;

PulseServer *server()
{
    return pulseServer.get();
}

// One server for the process, started before Qt's sound plugin first looks for devices; without
// it (the no-microphone run) the plugin is pointed at a server that is not there.
class SoundServerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (noMicrophoneRun()) {
            qputenv("PULSE_SERVER", "unix:/nonexistent/tavora-no-sound-server");
            qputenv("PULSE_CLIENTCONFIG", "/nonexistent/client.conf");
            return;
        }
        pulseServer = std::make_unique<PulseServer>(QList<PulseServer::Sink>{{QStringLiteral("test_speaker"), QString(), 440}},
                                                    QList<PulseServer::Source>{{secondSourceName, QString(), 880, 44100}},
                                                    secondSourceName);
    }
    void TearDown() override { pulseServer.reset(); }
};
const auto *const soundServer = ::testing::AddGlobalTestEnvironment(new SoundServerEnvironment);

float levelOf(const QByteArray &block, int sampleSize, QAudioFormat::SampleType type)
{
    AudioLevelsIODevice device(sampleSize, type);
    device.open(QIODevice::WriteOnly);
    QSignalSpy levels(&device, &AudioLevelsIODevice::volumeValue);
    EXPECT_EQ(device.write(block), block.size()) << "the whole block is taken";
    EXPECT_EQ(levels.size(), 1);
    if (levels.isEmpty())
        return -1;
    EXPECT_FLOAT_EQ(levels.at(0).at(1).toFloat(), 100.0f);
    return levels.at(0).at(0).toFloat();
}

QByteArray eightBit(std::initializer_list<std::pair<int, uchar>> samples, int length = 256)
{
    // Bytes of 128 (silence), with the given bytes at the given offsets.
    QByteArray block(length, char(128));
    for (const auto &s : samples)
        block[s.first] = char(s.second);
    return block;
}

QByteArray sixteenBit(std::initializer_list<std::pair<int, qint16>> samples, int length = 512)
{
    QByteArray block(length, 0);
    for (const auto &s : samples)
        qToLittleEndian<qint16>(s.second, block.data() + s.first);
    return block;
}

} // namespace

TEST(MicMeterLevels, EightBitUnsignedBlocks)
{
    struct Case
    {
        const char *what;
        QByteArray block;
        float expected;
    };
    const Case cases[] = {
        {"all 128", eightBit({}), 0.01f},
        {"a 0 at a sampled offset", eightBit({{8 * 5, 0}}), 99.99f},
        {"a 255", eightBit({{8 * 31, 255}}), 99.2287f},
        {"the loudest of the block", eightBit({{0, 160}, {8, 200}, {16, 100}}), 56.26f},
        {"a byte between the sampled offsets is not read", eightBit({{3, 0}}), 0.01f},
        {"a block shorter than one step", QByteArray(7, char(0)), 0.0f},
        {"an empty block", QByteArray(), 0.0f},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(levelOf(c.block, 8, QAudioFormat::UnSignedInt), c.expected, 0.01) << c.what;
}

TEST(MicMeterLevels, SixteenBitSignedSamplesAreReadWhole)
{
    struct Case
    {
        const char *what;
        QByteArray block;
        float expected;
    };
    const Case cases[] = {
        {"silence", sixteenBit({}), 0.01f},
        {"full scale down", sixteenBit({{16 * 3, -32768}}), 99.99f},
        {"half scale up", sixteenBit({{16 * 7, 16384}}), 50.01f},
        // The low byte alone would read as loud; the whole sample is quiet.
        {"a quiet sample with a large low byte", sixteenBit({{16 * 2, 0x00ff}}), 0.788f},
        {"a sample between the offsets is not read", sixteenBit({{2, -32768}}), 0.01f},
        {"shorter than one step", QByteArray(15, char(0x7f)), 0.0f},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(levelOf(c.block, 16, QAudioFormat::SignedInt), c.expected, 0.01) << c.what;
}

TEST(MicMeterBar, AtMostOneUpdateAPeriodWithTheHeldPeak)
{
    ResourceFiles::registerFiles(qEnvironmentVariable("TAVORA_BIN_DIR"), {QStringLiteral("tavora.rcc")});
    TeaMicProgress bar;
    bar.setMeterFlag(true);   // only the levels of this test reach the bar
    auto *progress = bar.findChild<ProgressBar *>();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(bar.size(), QSize(115, 30));
    EXPECT_EQ(progress->pos(), QPoint(30, (30 - progress->height()) / 2));
    bar.setViewGeometry(40, 50, 300, 200);
    EXPECT_EQ(bar.geometry(), QRect(40, 50, 115, 30)) << "placed, not resized";

    // Levels arrive far more often than the period; every change of the bar must come at least
    // 100 ms after the one before and show the highest level since then.
    QElapsedTimer clock;
    clock.start();
    qint64 lastChange = -1;
    int changes = 0;
    int highestSinceChange = 0;
    int value = 0;
    while (clock.elapsed() < 1500) {
        value = (value * 37 + 11) % 97;
        const int before = progress->currentProgress();
        const int beforeTotal = progress->totalProgress();
        highestSinceChange = qMax(highestSinceChange, value);
        bar.slot_updateMicLevel(float(value) + 0.7f, 100.0f);
        if (progress->currentProgress() != before || progress->totalProgress() != beforeTotal) {
            const qint64 now = clock.elapsed();
            if (lastChange >= 0)
                EXPECT_GE(now - lastChange, 100);
            EXPECT_EQ(progress->currentProgress(), highestSinceChange) << "the held peak, cut to an integer";
            EXPECT_EQ(progress->totalProgress(), 100);
            lastChange = now;
            highestSinceChange = 0;
            ++changes;
        }
        testsupport::waitUntil([] { return false; }, 5);
    }
    EXPECT_GE(changes, 2);
}

TEST(MicMeter, TheChosenMicrophoneAmongTheInputDevices)
{
    if (noMicrophoneRun())
        GTEST_SKIP();
    ASSERT_TRUE(server() && server()->isRunning());
    QStringList inputs;
    for (const QAudioDeviceInfo &device : QAudioDeviceInfo::availableDevices(QAudio::AudioInput))
        inputs << device.deviceName();
    ASSERT_TRUE(inputs.contains(sineSourceName)) << inputs.join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(inputs.contains(secondSourceName)) << inputs.join(QLatin1Char(',')).toStdString();
    DeviceSetting *setting = DeviceSetting::instance();

    DeviceSetting::selectedDevices.remove(DeviceSetting::Microphone);
    EXPECT_EQ(setting->selectedMicrophone(), DeviceSetting::Device(QString(), inputs.first())) << "none chosen: the first";
    EXPECT_EQ(setting->selectedMicrophoneInfo().deviceName(), inputs.first());

    struct Case
    {
        const char *chosen;
        QString expected;
    };
    const Case cases[] = {
        {"test_speaker.monitor", sineSourceName},
        {"test_sine", secondSourceName},
        {"a microphone since unplugged", inputs.first()},
    };
    for (const Case &c : cases) {
        DeviceSetting::selectedDevices[DeviceSetting::Microphone] = {QStringLiteral("some id"), QString::fromLatin1(c.chosen)};
        EXPECT_EQ(setting->selectedMicrophoneInfo().deviceName(), c.expected) << c.chosen;
    }
    DeviceSetting::selectedDevices.remove(DeviceSetting::Microphone);
}

TEST(MicMeter, TheSineSourceIsHeardThroughTheMeterAndTheBar)
{
    if (noMicrophoneRun())
        GTEST_SKIP();
    ASSERT_TRUE(server() && server()->isRunning());
    DeviceSetting::selectedDevices[DeviceSetting::Microphone] = {QString(), sineSourceName};
    EXPECT_EQ(DeviceSetting::instance()->selectedMicrophoneInfo().deviceName(), sineSourceName);

    AudioLevels meter;
    ASSERT_TRUE(meter.isListening());
    QSignalSpy levels(&meter, &AudioLevels::volumeValue);
    ASSERT_TRUE(testsupport::waitUntil([&] { return levels.size() >= 20; }, 30000));
    float loudest = 0;
    for (const QList<QVariant> &level : levels)
        loudest = qMax(loudest, level.at(0).toFloat());
    EXPECT_GT(loudest, 20.0f) << "a sine well above silence";

    meter.setMeterFlag(true);
    QCoreApplication::processEvents();
    levels.clear();
    EXPECT_FALSE(levels.wait(500)) << "muted: no level passed on";
    meter.setMeterFlag(false);
    EXPECT_TRUE(levels.wait(10000));

    ResourceFiles::registerFiles(qEnvironmentVariable("TAVORA_BIN_DIR"), {QStringLiteral("tavora.rcc")});
    TeaMicProgress bar;
    bar.show();
    auto *progress = bar.findChild<ProgressBar *>();
    ASSERT_TRUE(testsupport::waitUntil([&] { return progress->currentProgress() > 20; }, 30000));
    gallery::Sheet sheet(QStringLiteral("The teacher's microphone bar"), 520);
    sheet.add(QStringLiteral("The sine source at level %1").arg(progress->currentProgress()), bar.grab());

    bar.setMeterFlag(true);
    QCoreApplication::processEvents();
    const int kept = progress->currentProgress();
    testsupport::waitUntil([] { return false; }, 400);
    EXPECT_EQ(progress->currentProgress(), kept) << "muted, the bar keeps its value";

    TeaMicProgress quiet;
    quiet.setMeterFlag(true);
    // The peak is the process's: the first update after a period flushes what was held before.
    for (int i = 0; i < 2; ++i) {
        testsupport::waitUntil([] { return false; }, 120);
        quiet.slot_updateMicLevel(12.5f, 100.0f);
    }
    EXPECT_EQ(quiet.findChild<ProgressBar *>()->currentProgress(), 12);
    quiet.show();
    sheet.add(QStringLiteral("Level 12"), quiet.grab());
    gallery::save(QStringLiteral("teacher-microphone-bar"), bar.grab());
    EXPECT_FALSE(gallery::save(QStringLiteral("tavora-microphone-bar"), sheet.finish()).isEmpty());
}

TEST(MicMeter, NoMicrophoneNoSignal)
{
    if (!noMicrophoneRun())
        GTEST_SKIP() << "run with TAVORA_TEST_NO_MICROPHONE";
    // The sound server is not there: no input device at all.
    EXPECT_TRUE(DeviceSetting::instance()->selectedMicrophoneInfo().supportedSampleRates().isEmpty());
    AudioLevels meter;
    EXPECT_FALSE(meter.isListening());
    QSignalSpy levels(&meter, &AudioLevels::volumeValue);
    EXPECT_FALSE(levels.wait(500));
}
