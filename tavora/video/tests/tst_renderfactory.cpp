// The wrapper's external render factory and its renderer: made only for the native window of an
// AVideoWidget; frames reach the widget until it is gone, and the engine's callback hears of it.
#include "videofixture.h"
#include "videopictures.h"

#include "agorartcengine.h"
#include "avideowidget.h"

#include <testsupport/waituntil.h>

#include <corekit/corekit.h>

#include <QSettings>
#include <QWidget>

#include <cstring>
#include <memory>

using namespace videotest;

namespace {

// A decoded frame as the engine hands it to a renderer.
class EngineFrame : public agora::media::IVideoFrame
{
public:
    explicit EngineFrame(KXVideoFrame frame) : m_frame(std::move(frame)) {}
    ~EngineFrame() override = default;
    const unsigned char *buffer(PLANE_TYPE type) const override { return m_frame.buffer(type); }
    int stride(PLANE_TYPE type) const override { return m_frame.stride(type); }
    int width() const override { return m_frame.width(); }
    int height() const override { return m_frame.height(); }
    bool IsZeroSize() const override { return m_frame.isEmpty(); }

private:
    KXVideoFrame m_frame;
};

class Callback : public agora::media::IExternalVideoRenderCallback
{
public:
    ~Callback() override = default;
    void onViewSizeChanged(int width, int height) override { sizes.append(QSize(width, height)); }
    void onViewDestroyed() override { ++destroyed; }
    QList<QSize> sizes;
    int destroyed = 0;
};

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
    static void SetUpTestSuite()
    {
        CoreKit::Instance()->globalSettings()->setValue(QStringLiteral("/agora/appid"), QString::fromLatin1(kAppId));
    }
};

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
            render->release();
        }
    }
}

TEST_F(RenderFactory, FramesReachTheWidgetUntilItIsGone)
{
    AgoraRtcEngine engine;
    auto *widget = new AVideoWidget(160, 90);
    widget->show();
    Callback callback;
    agora::media::IExternalVideoRender *render =
        engine.createRenderInstance(contextFor(reinterpret_cast<void *>(widget->winId()), &callback));
    ASSERT_NE(render, nullptr);

    const KXVideoFrame first = quadrantFrame(320, 180);
    EXPECT_EQ(render->deliverFrame(EngineFrame(first), 0, false), 0);
    EXPECT_TRUE(widget->frameCopy().sameGeometry(first));
    EXPECT_EQ(std::memcmp(widget->frameCopy().buffer(0), first.buffer(0), first.planeSize(0)), 0);
    const KXVideoFrame padded = solidFrame(320, 180, 384, 192, 192, kBlue);
    EXPECT_EQ(render->deliverFrame(EngineFrame(padded), 0, false), 0);
    EXPECT_TRUE(widget->frameCopy().sameGeometry(padded)) << "a new stride, a new kept frame";
    EXPECT_EQ(render->deliverFrame(EngineFrame(KXVideoFrame()), 0, false), -1) << "a frame of zero size";
    EXPECT_TRUE(widget->frameCopy().sameGeometry(padded));

    widget->resize(200, 100);
    EXPECT_EQ(callback.sizes.value(0), QSize(200, 100));

    delete widget;
    EXPECT_EQ(callback.destroyed, 1);
    EXPECT_EQ(render->deliverFrame(EngineFrame(first), 0, false), -1) << "the view is gone";
    EXPECT_EQ(callback.destroyed, 1);
    render->release();
}
