// Browser-process events of the application object.
#pragma once

#include <cef/cef_command_line.h>
#include <cef/cef_values.h>

// The events do nothing and the print handler is null by default, so an application overrides only
// what it needs; a concrete subclass must still supply the reference counting.
class CefPrintHandler : public virtual CefBaseRefCounted
{
};

class CefBrowserProcessHandler : public virtual CefBaseRefCounted
{
public:
    virtual void OnContextInitialized() {}
    virtual void OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine>) {}
    virtual void OnRenderProcessThreadCreated(CefRefPtr<CefListValue>) {}
    virtual CefRefPtr<CefPrintHandler> GetPrintHandler() { return nullptr; }
    virtual void OnScheduleMessagePumpWork(int64) {}
};
