// The wrapper's external render factory and its renderer: made only for the native window of an
// AVideoWidget; frames reach the widget until it is gone, and the engine's callback hears of it.
#include "videofixture.h"
#include "videopictures.h"

#include "agorartcengine.h"
#include "avideowidget.h"
#include "videorenderimpl.h"

#include <testsupport/waituntil.h>

#include <corekit/corekit.h>

#include <QSettings>
#include <QWidget>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

using namespace videotest;

namespace {

// A decoded frame as the engine hands it to a renderer.
class EngineFrame : public agora::media::IVideoFrame
{
public:
    // Takes the frame by value and keeps it, so the planes stay valid as long as this object
    // lives, even when made from a temporary.
    explicit EngineFrame(KXVideoFrame frame) : m_frame(std::move(frame)) {}
    ~EngineFrame() override = default;
    const unsigned char *buffer(PLANE_TYPE type) const override { return m_frame.buffer(type); }
    int stride(PLANE_TYPE type) const override { return m_frame.stride(type); }
    int width() const override { return m_frame.width(); }
    int height() const override { return m_frame.height(); }
    // Zero size means whatever KXVideoFrame calls empty; deliverFrame is expected to answer such a
    // frame with -1.
    bool IsZeroSize() const override { return m_frame.isEmpty(); }

private:
    KXVideoFrame m_frame;
};

// Writes down what the renderer reports. The end of the view is counted rather than flagged, so a
// second report would show.
class Callback : public agora::media::IExternalVideoRenderCallback
{
public:
    ~Callback() override = default;
    void onViewSizeChanged(int width, int height) override { sizes.append(QSize(width, height)); }
    void onViewDestroyed() override { ++destroyed; }
    QList<QSize> sizes;
    int destroyed = 0;
};

// The view is passed untyped, because the tests give it a native window id, a widget's address or
// null.
agora::media::ExternalVideoRenderContext contextFor(void *view, Callback *callback = nullptr)
{
    agora::media::ExternalVideoRenderContext context;
    context.view = view;
    context.renderCallback = callback;
    return context;
}

} // namespace

class RenderFactory : public ::testing::Test
{
protected:
    // Runs once before the first test, so the app id is in the settings before an engine is
    // created.
    static void SetUpTestSuite()
    {
        CoreKit::Instance()->globalSettings()->setValue(QStringLiteral("/agora/appid"), QString::fromLatin1(kAppId));
    }
};

// The factory must recognise the widget behind a native window. A plain widget's window, a number
// that is no window here and null all have to give no renderer.
TEST_F(RenderFactory, OnlyForTheWindowOfAVideoWidget)
{
    AgoraRtcEngine engine;
    AVideoWidget widget(160, 90);
    QWidget plain;
    widget.show();
    plain.show();
    struct Case
    {
        const char *name;
        void *view;
        bool made;
    };
    const Case cases[] = {
        {"a video widget's window", reinterpret_cast<void *>(widget.winId()), true},
        {"another widget's window", reinterpret_cast<void *>(plain.winId()), false},
        {"no window of this program", reinterpret_cast<void *>(quintptr(0x7ffffff1)), false},
        {"no view", nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        agora::media::IExternalVideoRender *render = engine.createRenderInstance(contextFor(c.view));
        EXPECT_EQ(render != nullptr, c.made);
        if (render) {
            EXPECT_EQ(render->initialize(), 0);
            // A renderer is given back through release(), not delete, and here while its widget
            // still lives.
            render->release();
        }
    }
}

TEST_F(RenderFactory, FramesReachTheWidgetUntilItIsGone)
{
    AgoraRtcEngine engine;
    // On the heap, so that the test can destroy it while the renderer is still there.
    auto *widget = new AVideoWidget(160, 90);
    widget->show();
    Callback callback;
    agora::media::IExternalVideoRender *render =
        engine.createRenderInstance(contextFor(reinterpret_cast<void *>(widget->winId()), &callback));
    ASSERT_NE(render, nullptr);

    const KXVideoFrame first = quadrantFrame(320, 180);
    // The EngineFrame is gone after this statement, so the checks below pass only if the picture
    // was copied.
    EXPECT_EQ(render->deliverFrame(EngineFrame(first), 0, false), 0);
    EXPECT_TRUE(widget->frameCopy().sameGeometry(first));
    EXPECT_EQ(std::memcmp(widget->frameCopy().buffer(0), first.buffer(0), first.planeSize(0)), 0);
    // Rows of 384 bytes for a width of 320: each luma row has 64 bytes of padding, and the
    // geometry differs from the first frame's by stride alone.
    const KXVideoFrame padded = solidFrame(320, 180, 384, 192, 192, kBlue);
    EXPECT_EQ(render->deliverFrame(EngineFrame(padded), 0, false), 0);
    EXPECT_TRUE(widget->frameCopy().sameGeometry(padded)) << "a new stride, a new kept frame";
    EXPECT_EQ(render->deliverFrame(EngineFrame(KXVideoFrame()), 0, false), -1) << "a frame of zero size";
    EXPECT_TRUE(widget->frameCopy().sameGeometry(padded));

    widget->resize(200, 100);
    // value(0) gives an invalid size if no report came, so the test fails here instead of reading
    // past the list.
    EXPECT_EQ(callback.sizes.value(0), QSize(200, 100));

    delete widget;
    EXPECT_EQ(callback.destroyed, 1);
    EXPECT_EQ(render->deliverFrame(EngineFrame(first), 0, false), -1) << "the view is gone";
    // The refused frame must not report the lost view again.
    EXPECT_EQ(callback.destroyed, 1);
    render->release();
}

// Drives the renderer directly, without an engine, to see the frame it keeps between deliveries:
// reused while the geometry stays, replaced when width, height or stride changes, untouched by a
// frame of zero size.
TEST_F(RenderFactory, TheKeptFrameFollowsTheFramesGeometry)
{
    AVideoWidget widget(160, 90);
    VideoRenderImpl render(contextFor(&widget), &widget);
    EXPECT_TRUE(render.keptFrame().isEmpty()) << "none before the first frame";

    const KXVideoFrame first = solidFrame(320, 180, 320, 160, 160, kRed);
    ASSERT_EQ(render.deliverFrame(EngineFrame(first), 0, false), 0);
    EXPECT_TRUE(render.keptFrame().sameGeometry(first));
    const unsigned char *kept = render.keptPlane(0);
    ASSERT_NE(kept, nullptr);

    ASSERT_EQ(render.deliverFrame(EngineFrame(solidFrame(320, 180, 320, 160, 160, kGreen)), 0, false), 0);
    // The address is the proof: a newly allocated frame would normally lie elsewhere. The next
    // check shows that the contents are new all the same.
    EXPECT_EQ(render.keptPlane(0), kept) << "the same size reuses the kept frame";
    EXPECT_EQ(render.keptFrame().buffer(0)[0], kGreen.y);

    struct Case
    {
        const char *name;
        KXVideoFrame frame;
    };
    // Each case starts from the one before: the width goes from 320 to 352 with its stride, then
    // the height from 180 to 200, then the stride alone from 352 to 384.
    const Case cases[] = {
        {"another width", solidFrame(352, 180, 352, 176, 176, kBlue)},
        {"another height", solidFrame(352, 200, 352, 176, 176, kBlue)},
        {"another stride", solidFrame(352, 200, 384, 192, 192, kBlue)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(render.deliverFrame(EngineFrame(c.frame), 0, false), 0);
        EXPECT_TRUE(render.keptFrame().sameGeometry(c.frame));
        EXPECT_TRUE(widget.frameCopy().sameGeometry(c.frame));
    }

    const KXVideoFrame before = render.keptFrame();
    // Empty in three ways: nothing set, only the width zero, only the height zero. Each must be
    // refused.
    const KXVideoFrame zeroSizes[] = {KXVideoFrame(), KXVideoFrame(0, 180, 0, 0, 0), KXVideoFrame(320, 0, 320, 160, 160)};
    for (const KXVideoFrame &zero : zeroSizes)
        EXPECT_EQ(render.deliverFrame(EngineFrame(zero), 0, false), -1);
    EXPECT_TRUE(render.keptFrame().sameGeometry(before)) << "a zero-size frame leaves the kept frame";
    EXPECT_EQ(std::memcmp(render.keptFrame().buffer(0), before.buffer(0), before.planeSize(0)), 0);
}

// Frames keep coming on the engine's thread while the widget goes: the renderer lets go of it,
// nothing is copied into a widget that is gone, and no copy stays behind (ASan checks both).
TEST_F(RenderFactory, DeliveryWhileTheWidgetIsDestroyed)
{
    // Where the destruction falls within a delivery differs from run to run, so several rounds
    // give it more chances to meet a copy in progress.
    for (int round = 0; round < 5; ++round) {
        auto *widget = new AVideoWidget(160, 90);
        widget->show();
        Callback callback;
        auto *render = new VideoRenderImpl(contextFor(widget, &callback), widget);
        const EngineFrame frame(solidFrame(320, 180, 320, 160, 160, kRed));
        // Counted on the engine's thread and read on this one, hence atomic.
        std::atomic<int> delivered{0};
        std::atomic<int> refused{0};
        std::atomic<bool> stop{false};
        std::thread engine([&] {
            while (!stop) {
                if (render->deliverFrame(frame, 0, false) == 0)
                    ++delivered;
                else
                    ++refused;
            }
        });
        // Makes sure that frames are really flowing before the widget goes.
        ASSERT_TRUE(testsupport::waitUntil([&] { return delivered > 10; }, 10000));
        delete widget;
        // The thread keeps calling after the widget is gone, and those calls must come back
        // refused.
        ASSERT_TRUE(testsupport::waitUntil([&] { return refused > 10; }, 10000));
        stop = true;
        // The thread uses the renderer until it ends, so it must be joined before release() below.
        engine.join();
        EXPECT_EQ(callback.destroyed, 1);
        render->release();
    }
}
