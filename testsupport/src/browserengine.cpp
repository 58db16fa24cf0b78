// One browser engine for a whole test program: linked in (testsupport_browser), it is initialised once the
// QApplication exists and shut down at the end.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <cef/cef_app.h>
#include <webhost/bridgeorigins.h>
#include <webhost/cefclient_app.h>

namespace {

// The engine's views share OpenGL contexts, which must be asked for before the QApplication is made.
const bool kSharedContexts = (QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts), true);

class BrowserEngine : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_cache = std::make_unique<QTemporaryDir>();
        // A fake camera and microphone, so that pages can ask for them on a machine without devices.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --use-fake-device-for-media-stream");
        CefSettings settings;
        settings.windowless_rendering_enabled = 1;
        settings.multi_threaded_message_loop = 1;
        settings.cache_path = m_cache->path().toStdString();
        ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, new cefclient_app, nullptr));
        // The tests' pages come from local servers.
        BridgeOrigins::Instance().setServiceHosts({"127.0.0.1"});
    }
    void TearDown() override { CefShutdown(); }

private:
    std::unique_ptr<QTemporaryDir> m_cache;
};

::testing::Environment *const kEnvironment = ::testing::AddGlobalTestEnvironment(new BrowserEngine);

} // namespace
