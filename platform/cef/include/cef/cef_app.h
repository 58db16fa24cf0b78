// The application object and the process-wide entry points: process check, initialisation, shut-down.
#pragma once

#include <cef/cef_base.h>
#include <cef/cef_browser_process_handler.h>
#include <cef/cef_command_line.h>
#include <cef/cef_types.h>

class CefSchemeRegistrar
{
};
class CefResourceBundleHandler : public virtual CefBaseRefCounted
{
};
class CefRenderProcessHandler : public virtual CefBaseRefCounted
{
};

class CefApp : public virtual CefBaseRefCounted
{
public:
    // processType is empty for the browser process.
    virtual void OnBeforeCommandLineProcessing(const CefString &, CefRefPtr<CefCommandLine>) {}
    virtual void OnRegisterCustomSchemes(CefRawPtr<CefSchemeRegistrar>) {}
    virtual CefRefPtr<CefResourceBundleHandler> GetResourceBundleHandler() { return nullptr; }
    virtual CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() { return nullptr; }
    virtual CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() { return nullptr; }
};

// The engine's sub-processes are its own helper executables, never this program: always -1.
CEF_EXPORT int CefExecuteProcess(const CefMainArgs &args, CefRefPtr<CefApp> application, void *windowsSandboxInfo);

// Needs the QApplication. Builds the command line (the application adds its switches), maps the switches and
// settings onto the engine, and calls OnContextInitialized from the event loop. False when called twice.
CEF_EXPORT bool CefInitialize(const CefMainArgs &args, const CefSettings &settings, CefRefPtr<CefApp> application,
                              void *windowsSandboxInfo);

// Closes every browser that is still open and releases the application object.
CEF_EXPORT void CefShutdown();

// High-DPI support is Qt's; kept for the same start-up sequence.
CEF_EXPORT void CefEnableHighDPISupport();

// The command line CefInitialize built, after the application added its switches (empty before).
CEF_EXPORT CefRefPtr<CefCommandLine> CefGetProcessCommandLine();
