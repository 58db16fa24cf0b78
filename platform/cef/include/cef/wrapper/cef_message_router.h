// The wrapper library's message router, browser side: page queries through "cefQuery"/"cefQueryCancel".
#pragma once

#include <cef/cef_browser.h>
#include <cef/cef_frame.h>
#include <cef/cef_process_message.h>

// Routes queries that page script makes through the configured functions to handlers in the
// browser process, which answer through a callback. The owner creates one router, registers its
// handlers and forwards its own browser events to the On... methods so that the router can follow
// each query's life. Page scripts call the functions by these names, so changing a name here means
// changing the pages too.
struct CefMessageRouterConfig
{
    CefString js_query_function = "cefQuery";
    CefString js_cancel_function = "cefQueryCancel";
};

class CEF_EXPORT CefMessageRouterBrowserSide : public virtual CefBaseRefCounted
{
public:
    class Callback : public virtual CefBaseRefCounted
    {
    public:
        virtual void Success(const CefString &response) = 0;
        virtual void Failure(int errorCode, const CefString &errorMessage) = 0;
    };

    class Handler
    {
    public:
        typedef CefMessageRouterBrowserSide::Callback Callback;
        virtual ~Handler() = default;
        // True when the handler takes the query (and answers it through the callback).
        virtual bool OnQuery(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int64, const CefString &, bool,
                             CefRefPtr<Callback>)
        {
            // Declining leaves the query to the other handlers.
            return false;
        }
        virtual void OnQueryCanceled(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int64) {}
    };

    // A query no handler takes fails with this code and text.
    static constexpr int kCanceledErrorCode = -1;
    // Defined in a source file, unlike the code above, whose value stands here.
    static const char *const kCanceledErrorMessage;

    static CefRefPtr<CefMessageRouterBrowserSide> Create(const CefMessageRouterConfig &config);

    // Handlers are passed as raw pointers and are not reference counted, so the caller must keep
    // one alive until it has been removed.
    virtual bool AddHandler(Handler *handler, bool first) = 0;
    virtual bool RemoveHandler(Handler *handler) = 0;
    virtual void CancelPending(CefRefPtr<CefBrowser> browser, Handler *handler) = 0;
    virtual int GetPendingCount(CefRefPtr<CefBrowser> browser, Handler *handler) = 0;
    virtual void OnBeforeClose(CefRefPtr<CefBrowser> browser) = 0;
    virtual void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser) = 0;
    virtual void OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) = 0;
    // True means the message belonged to the router; on false the caller goes on to treat it as
    // one of its own.
    virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                          CefProcessId sourceProcess, CefRefPtr<CefProcessMessage> message) = 0;
};
