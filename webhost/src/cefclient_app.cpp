// The browser process's switches: the program's fixed set, minus what would lower web security or needs Flash.
#include <webhost/cefclient_app.h>

#include <cef/wrapper/cef_helpers.h>

cefclient_app::cefclient_app() = default;

cefclient_app::~cefclient_app() = default;

void cefclient_app::OnBeforeCommandLineProcessing(const CefString &, CefRefPtr<CefCommandLine> commandLine)
{
    // Web security stays on (no "disable-web-security", no insecure content), and there is no Flash on Linux.
    commandLine->AppendSwitch("enable-local-file-accesses");
    commandLine->AppendSwitch("enable-media-stream");
    commandLine->AppendSwitch("js-flags");
    commandLine->AppendSwitch("off-screen-rendering-enabled");
    commandLine->AppendSwitchWithValue("autoplay-policy", "no-user-gesture-required");
}

CefRefPtr<CefBrowserProcessHandler> cefclient_app::GetBrowserProcessHandler()
{
    return this;
}

void cefclient_app::OnContextInitialized()
{
    CEF_REQUIRE_UI_THREAD();
}

