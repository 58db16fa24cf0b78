// The browser process's application object: adds the program's browser switches to the command line.
#pragma once


#include <cef/cef_app.h>

#include <webhost/webhost_global.h>

class WEBHOST_EXPORT cefclient_app : public CefApp, public CefBrowserProcessHandler
{
public:
    cefclient_app();
    ~cefclient_app() override;

    // CefApp
    void OnBeforeCommandLineProcessing(const CefString &processType, CefRefPtr<CefCommandLine> commandLine) override;
    CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override;

    // CefBrowserProcessHandler
    void OnContextInitialized() override;


private:

    IMPLEMENT_REFCOUNTING(cefclient_app);
};
