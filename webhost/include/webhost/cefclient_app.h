// The browser process's application object: adds the program's browser switches to the command line.
#pragma once

#include <atomic>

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

    // CefBaseRefCounted
    void AddRef() const override;
    bool Release() const override;
    bool HasOneRef() const override;
    bool HasAtLeastOneRef() const override;

private:
    mutable std::atomic<int32_t> m_refCount{0};
};
