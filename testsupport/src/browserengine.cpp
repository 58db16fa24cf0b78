// One browser engine for a whole test program: linked in (testsupport_browser), it is started once every
// test environment is set up and shut down before any is torn down.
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

// The engine's threads read the process environment (the GL driver's getenv) while it runs, and
// the environments write it (the application folder, the per-user folders): a write that grows
// the variables moves their array and frees the old one under a reader. So the engine starts
// only once all of them are set up, and no environment's order in the program decides it.
class BrowserEngine : public ::testing::EmptyTestEventListener
{
public:
    void OnEnvironmentsSetUpEnd(const ::testing::UnitTest &) override { start(); }
    void OnEnvironmentsTearDownStart(const ::testing::UnitTest &) override { CefShutdown(); }

private:
    void start()
    {
        m_cache = std::make_unique<QTemporaryDir>();
        // A fake camera and microphone, so that pages can ask for them on a machine without devices.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --use-fake-device-for-media-stream");
        CefSettings settings;
        settings.windowless_rendering_enabled = 1;
        settings.multi_threaded_message_loop = 1;
        settings.cache_path = m_cache->path().toStdString();
        // Outside any test: a failure here fails the program.
        EXPECT_TRUE(CefInitialize(CefMainArgs(), settings, new cefclient_app, nullptr)) << "the browser engine did not start";
        // The tests' pages come from local servers.
        BridgeOrigins::Instance().setServiceHosts({"127.0.0.1"});
    }

    std::unique_ptr<QTemporaryDir> m_cache;
};

// The listeners own it.
const bool kListening = (::testing::UnitTest::GetInstance()->listeners().Append(new BrowserEngine), true);

} // namespace
