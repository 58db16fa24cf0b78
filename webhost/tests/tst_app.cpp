// The application object: the browser switches it adds, and its reference count.
#include <gtest/gtest.h>

#include <QByteArray>
#include <algorithm>

#include <cef/cef_app.h>
#include <webhost/cefclient_app.h>

namespace {

// Returns the arguments without the program name, which is entry 0, so that lists can be compared
// whatever program is set.
std::vector<std::string> argvOf(CefRefPtr<CefCommandLine> line)
{
    std::vector<CefString> argv;
    line->GetArgv(argv);
    std::vector<std::string> out;
    for (size_t i = 1; i < argv.size(); ++i)
        out.push_back(argv[i].ToString());
    return out;
}

// The order matters: the tests compare the whole list, so a switch added, dropped or moved in
// cefclient_app must be changed here too.
const std::vector<std::string> kSwitches = {
    "--enable-local-file-accesses", "--enable-media-stream", "--js-flags", "--off-screen-rendering-enabled",
    "--autoplay-policy=no-user-gesture-required",
};

// Reports its own deletion through a flag in the test, which must outlive the object.
struct Observed : cefclient_app
{
    explicit Observed(bool *destroyed) : destroyed(destroyed) {}
    ~Observed() override { *destroyed = true; }
    bool *destroyed;
};

} // namespace

TEST(BrowserApp, AppendsItsSwitchesInOrderForEveryProcessType)
{
    // The empty type stands for the browser process; a fresh application and line are used per
    // type, so nothing carries over.
    for (const char *type : {"", "renderer", "gpu-process"}) {
        CefRefPtr<cefclient_app> app = new cefclient_app;
        CefRefPtr<CefCommandLine> line = CefCommandLine::CreateCommandLine();
        line->SetProgram("tavora");
        app->OnBeforeCommandLineProcessing(type, line);
        EXPECT_EQ(argvOf(line), kSwitches) << "process type '" << type << "'";
    }
}

TEST(BrowserApp, AppendsEvenWhenASwitchIsAlreadyThere)
{
    CefRefPtr<cefclient_app> app = new cefclient_app;
    CefRefPtr<CefCommandLine> line = CefCommandLine::CreateCommandLine();
    const char *argv[] = {"tavora", "--enable-media-stream"};
    line->InitFromArgv(2, argv);
    app->OnBeforeCommandLineProcessing("", line);
    // The switch given at the start stays and the full set follows: --enable-media-stream is
    // expected twice, six entries in all.
    std::vector<std::string> expected{"--enable-media-stream"};
    expected.insert(expected.end(), kSwitches.begin(), kSwitches.end());
    EXPECT_EQ(argvOf(line), expected);
}

TEST(BrowserApp, NeverLowersWebSecurityNorNamesFlash)
{
    CefRefPtr<cefclient_app> app = new cefclient_app;
    CefRefPtr<CefCommandLine> line = CefCommandLine::CreateCommandLine();
    app->OnBeforeCommandLineProcessing("", line);
    // HasSwitch takes names without the leading dashes, unlike the entries in kSwitches.
    for (const char *name : {"disable-web-security", "allow-running-insecure-content", "ppapi-flash-path",
                             "ppapi-flash-version"})
        EXPECT_FALSE(line->HasSwitch(name)) << name;
}

TEST(BrowserApp, EngineReceivedTheSwitchesAsChromiumFlags)
{
    // CefInitialize (the test environment) ran the application's switches through the engine's mapping.
    const std::vector<std::string> argv = argvOf(CefGetProcessCommandLine());
    // Only presence is tested, as the process line may hold further arguments in between.
    for (const std::string &s : kSwitches)
        EXPECT_NE(std::find(argv.begin(), argv.end(), s), argv.end()) << s;
    // Qt WebEngine reads its Chromium flags from this variable, so it shows what the mapping
    // passed on: the autoplay switch is expected, the bare js-flags switch is not.
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    EXPECT_TRUE(flags.contains("--autoplay-policy=no-user-gesture-required")) << flags.constData();
    EXPECT_FALSE(flags.contains("web-security"));
    EXPECT_FALSE(flags.contains("ppapi"));
    EXPECT_FALSE(flags.contains("--js-flags")) << "a bare js-flags switch carries no flags";
}

TEST(BrowserApp, ReferenceCountFollowsTheEngineRules)
{
    bool destroyed = false;
    auto *app = new Observed(&destroyed);
    // A new object starts at zero references, not one; the first AddRef brings it to one.
    EXPECT_FALSE(app->HasAtLeastOneRef());
    app->AddRef();
    EXPECT_TRUE(app->HasOneRef());
    EXPECT_TRUE(app->HasAtLeastOneRef());
    app->AddRef();
    EXPECT_FALSE(app->HasOneRef());
    // Release returns true only for the call that deletes, so app must not be touched after the
    // second one.
    EXPECT_FALSE(app->Release()); // 2 -> 1
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(app->Release()); // 1 -> 0 deletes
    EXPECT_TRUE(destroyed);
}

TEST(BrowserApp, IsItsOwnBrowserProcessHandler)
{
    CefRefPtr<cefclient_app> app = new cefclient_app;
    CefRefPtr<CefBrowserProcessHandler> handler = app->GetBrowserProcessHandler();
    EXPECT_EQ(static_cast<CefBrowserProcessHandler *>(app.get()), handler.get());
    EXPECT_EQ(app->GetRenderProcessHandler().get(), nullptr);
}
