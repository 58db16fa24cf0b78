// One browser engine for the web dialog tests, and an application folder of their own for log.db.
#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <cef/cef_app.h>
#include <webhost/cefclient_app.h>

namespace {

// The engine needs shared OpenGL contexts before the QApplication exists; the report records of
// the dialog go to a "log.db" that the tests own.
const bool kBeforeApplication = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    static QTemporaryDir appFolder;
    qputenv("TAVORA_APP_DIR", appFolder.path().toUtf8());
    return true;
}();

class BrowserEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_cache = std::make_unique<QTemporaryDir>();
        CefSettings settings;
        settings.windowless_rendering_enabled = 1;
        settings.multi_threaded_message_loop = 1;
        settings.cache_path = m_cache->path().toStdString();
        ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, new cefclient_app, nullptr));
    }
    void TearDown() override { CefShutdown(); }

private:
    std::unique_ptr<QTemporaryDir> m_cache;
};

::testing::Environment *const kEnvironment = ::testing::AddGlobalTestEnvironment(new BrowserEnvironment);

} // namespace
