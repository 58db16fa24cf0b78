// CameraFrameGrabber and GrabberThread on the capture layer's test cameras: the device mapping
// of the program's camera names, the format choice and its "CAM" record, frames only when the
// camera has a new one, destruction during a poll, switching to another camera and a failed switch.
#include "cameraframegrabber.h"
#include "camerafixture.h"
#include "grabberthread.h"

#include <testsupport/qtprinters.h>
#include <testsupport/reportlog.h>
#include <testsupport/waituntil.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>

using camerafixture::indexOf;

namespace {
// Milliseconds, an upper limit: the waits end as soon as a frame arrives.
constexpr int kFrameWait = 20000;   // generous: pipelines start slowly under load

// The number is a position in the fixture's list of cameras and has to be within it. The tests
// rely on id(5) being a camera that cannot be opened.
QString id(int n)
{
    return camerafixture::testCameraIds().at(n);
}
} // namespace

TEST(CameraGrabber, FindsTheDeviceOfAName)
{
    CameraFrameGrabber grabber(nullptr, QSize(320, 240));
    ASSERT_TRUE(grabber.open(id(0)));
    const QString cut = QStringLiteral("\\\\?\\usb#vid_1111&pid_2222#cam3");
    struct Case
    {
        const char *what;
        QString name;
        int expected;
    };
    // The expected positions come from indexOf, so the table does not assume that the fixture's
    // ids and the device list share an order. A name without a match gives 0, so the result alone
    // does not tell a miss from the first device.
    const Case cases[] = {
        {"the prefix goes", QStringLiteral("@device:pnp:") + id(3), indexOf(id(3))},
        {"without the prefix", id(2), indexOf(id(2))},
        {"an id is cut at its \\\\?", QStringLiteral("@device:pnp:") + cut, indexOf(id(4))},
        {"a name that contains the id", QStringLiteral("my plain-camera here"), indexOf(id(0))},
        {"case matters", QStringLiteral("PLAIN-CAMERA"), 0},
        {"the empty id matches nothing", QStringLiteral("no such camera"), 0},
        {"an empty name", QString(), 0},
        {"only the prefix", QStringLiteral("@device:pnp:"), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(grabber.findDevice(c.name), c.expected) << c.what;
}

namespace {
// A Qt message handler is a plain function without a context argument, so what it collects and the
// handler it passes on to have to live outside the test.
QStringList formatLines;
QtMessageHandler previousHandler = nullptr;
void keepFormatLines(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QStringLiteral("w:")))
        formatLines << message;
    // Handed on whether kept or not, so the normal log output stays complete while the test
    // listens.
    previousHandler(type, context, message);
}
} // namespace

TEST(CameraGrabber, ListsTheFormatsUpToTheChosenOne)
{
    CameraFrameGrabber grabber(nullptr, QSize(320, 240));
    // The list outlives a test, so it is emptied before the handler goes in.
    formatLines.clear();
    previousHandler = qInstallMessageHandler(keepFormatLines);
    const bool opened = grabber.open(id(0));
    // Put back before the assertion: ASSERT_TRUE leaves the test on failure, and the collecting
    // handler would then stay installed for the tests that follow.
    qInstallMessageHandler(previousHandler);
    ASSERT_TRUE(opened);
    const QStringList listed{QStringLiteral("w:640,h:480,fps:30,fourcc:859981650,bpp:24"),
                             QStringLiteral("w:320,h:240,fps:30,fourcc:859981650,bpp:24")};
    // The size 320 x 240 matches at index 1, so the listing stops after two formats; done twice,
    // that makes four lines.
    EXPECT_EQ(formatLines, listed + listed) << "a line per format up to the match, before and after opening";
}

TEST(CameraGrabber, ChoosesTheFormatOfTheSizeElseTheNearest)
{
    struct Case
    {
        QSize requested;
        int index;
        QSize opened;
        const char *record;
    };
    // Nearest means the smallest difference in pixels. 400 x 300 is 120000: 320 x 240 (76800) is
    // 43200 away and 640 x 480 (307200) is 187200 away, so index 1 wins. 100 x 100 is 10000, and
    // 160 x 120 (19200) is only 9200 away.
    const Case cases[] = {
        {{320, 240}, 1, {320, 240}, "w:320,h:240,fps:30,fourcc:859981650,bpp:24"},   // the first of two of that size
        {{640, 480}, 0, {640, 480}, "w:640,h:480,fps:30,fourcc:859981650,bpp:24"},
        {{400, 300}, 1, {320, 240}, "w:320,h:240,fps:30,fourcc:859981650,bpp:24"},   // nearest in area
        {{1000, 600}, 0, {640, 480}, "w:640,h:480,fps:30,fourcc:859981650,bpp:24"},
        {{100, 100}, 4, {160, 120}, "w:160,h:120,fps:30,fourcc:859981650,bpp:24"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record);
        // Taken before the grabber is made, so that the records counted below are those of this
        // row alone.
        const qint64 mark = reportlog::mark();
        CameraFrameGrabber grabber(nullptr, c.requested);
        ASSERT_TRUE(grabber.open(id(0)));
        EXPECT_EQ(grabber.formatIndex(), c.index);
        EXPECT_EQ(QSize(int(grabber.formatInfo().width), int(grabber.formatInfo().height)), c.opened)
            << "the thread gets the opened format";
        const QList<QJsonObject> records = reportlog::since(mark, QStringLiteral("CAM"));
        ASSERT_EQ(records.size(), 2) << "once to choose, once after opening";
        for (const QJsonObject &record : records) {
            const QJsonObject content = record.value(QStringLiteral("content")).toObject();
            EXPECT_EQ(content.value(QStringLiteral("function")).toString(), QStringLiteral("CameraFrameGrabber::checkFormat"));
            EXPECT_EQ(content.value(QStringLiteral("caminfo")).toString(), QString::fromLatin1(c.record));
        }
    }
}

TEST(CameraGrabber, FramesOfTheOpenedFormatOnlyWhenNew)
{
    CameraFrameGrabber grabber(nullptr, QSize(400, 300));   // opens 320 x 240
    QSignalSpy frames(&grabber, &CameraFrameGrabber::frameAvailable);
    ASSERT_TRUE(grabber.open(id(0)));
    grabber.start();
    ASSERT_TRUE(frames.wait(kFrameWait));
    // Asked for 400 x 300, the grabber has to deliver the size it opened, not the requested one
    // scaled.
    const QImage first = frames.takeFirst().at(0).value<QImage>();
    EXPECT_EQ(first.size(), QSize(320, 240));
    EXPECT_EQ(first.format(), QImage::Format_RGB888);
    EXPECT_TRUE(camerafixture::near(first.pixel(0, 0), camerafixture::groundOf(0)));

    // The camera gives 30 frames a second and the thread polls every 60 ms: never more than one
    // frame a poll, so fewer signals than polls.
    QElapsedTimer clock;
    clock.start();
    // Cleared after the clock has started, so the frames counted fall within the measured time.
    frames.clear();
    while (clock.elapsed() < 1200)
        frames.wait(100);
    EXPECT_GT(frames.size(), 0);
    // At 1200 ms the limit is 1200 / 60 + 1 = 21 signals, while the camera makes about 36 frames
    // in that time. The elapsed time is read again here, so a slow loop raises the limit with it;
    // the extra one covers a poll at either end.
    EXPECT_LE(frames.size(), int(clock.elapsed() / 60) + 1);
}

TEST(CameraGrabber, NoFrameWithoutANewOne)
{
    // A camera whose stream was closed under the thread gives nothing new: no signal at all.
    CameraFrameGrabber grabber(nullptr, QSize(320, 240));
    QSignalSpy frames(&grabber, &CameraFrameGrabber::frameAvailable);
    ASSERT_TRUE(grabber.open(id(0)));
    grabber.start();
    ASSERT_TRUE(frames.wait(kFrameWait));
    grabber.switchCamera(id(5));   // cannot be opened: the old stream is closed
    // Signals from the worker wait in this thread's event queue; without this they would arrive
    // after the clear and look like new frames.
    QCoreApplication::processEvents();   // frames posted before the switch
    frames.clear();
    // 600 ms is about ten polls of 60 ms, enough for a leftover stream to show itself.
    EXPECT_FALSE(frames.wait(600)) << "a failed switch leaves the preview without frames";
}

TEST(CameraGrabber, DestroyedDuringAPollReturnsAfterItAndNoFrameFollows)
{
    auto *grabber = new CameraFrameGrabber(nullptr, QSize(320, 240));
    ASSERT_TRUE(grabber->open(id(0)));
    // A QPointer, because the thread object outlives the grabber for a while and the test has to
    // see it disappear without touching freed memory.
    QPointer<GrabberThread> thread = grabber->grabberThread();
    // The spy sits on the thread and not on the grabber, which is gone when the signals are
    // counted.
    QSignalSpy emitted(thread.data(), &GrabberThread::frameAvailable);   // direct: counts on the worker
    grabber->start();
    ASSERT_TRUE(emitted.wait(kFrameWait));

    delete grabber;   // the thread is inside a poll or its sleep
    ASSERT_FALSE(thread.isNull()) << "deleted later, not at once";
    // Finished at this point means the destructor waited for run to return; only then is the count
    // below final.
    EXPECT_TRUE(thread->isFinished());
    const int count = emitted.size();
    QElapsedTimer clock;
    clock.start();
    // About five poll intervals, in which a thread still running would have raised the count.
    while (clock.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // processEvents does not carry out deferred deletes, so they are sent explicitly; before this
    // the pointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The spy keeps its list when the object it listens to is deleted, so it can still be read.
    EXPECT_EQ(emitted.size(), count);
    EXPECT_TRUE(thread.isNull()) << "the thread object went once run had returned";
}

TEST(CameraGrabber, SwitchShowsTheOtherCamera)
{
    CameraFrameGrabber grabber(nullptr, QSize(320, 240));
    QSignalSpy frames(&grabber, &CameraFrameGrabber::frameAvailable);
    ASSERT_TRUE(grabber.open(id(0)));
    grabber.start();
    ASSERT_TRUE(frames.wait(kFrameWait));
    EXPECT_TRUE(camerafixture::near(frames.last().at(0).value<QImage>().pixel(0, 0), camerafixture::groundOf(0)));

    // The switch takes the program's name with its prefix, as findDevice does, and not just the
    // bare id.
    grabber.switchCamera(QStringLiteral("@device:pnp:") + id(2));
    // Frames of the first camera may still arrive after the switch, so the test waits until the
    // latest one shows the other camera's ground colour instead of checking the next one.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] {
            // The check for empty comes first because last() needs at least one entry.
            return !frames.isEmpty()
                   && camerafixture::near(frames.last().at(0).value<QImage>().pixel(0, 0), camerafixture::groundOf(2));
        },
        kFrameWait));
}

TEST(CameraGrabber, AFailedOpenLeavesTheThreadForASwitch)
{
    CameraFrameGrabber grabber(nullptr, QSize(320, 240));
    QSignalSpy frames(&grabber, &CameraFrameGrabber::frameAvailable);
    EXPECT_FALSE(grabber.open(id(5)));
    // The thread object exists although the open failed; it is just not running. This test does
    // not call start(), so the frames below can only come from the switch.
    EXPECT_FALSE(grabber.grabberThread()->isRunning());
    // A later switch to a camera that opens starts the thread.
    grabber.switchCamera(id(3));
    ASSERT_TRUE(frames.wait(kFrameWait));
    EXPECT_TRUE(camerafixture::near(frames.last().at(0).value<QImage>().pixel(0, 0), camerafixture::groundOf(3)));
}
