// Browser side of the page query router: queries go to the registered handlers; one no handler takes fails.
#include <cef/wrapper/cef_message_router.h>

#include <algorithm>
#include <map>
#include <vector>

// Page queries are kept in m_pending under an id of the router's own and offered to the handlers
// in list order until one returns true. The handler answers through a callback that knows just the
// router and that id; succeed() or fail() looks the entry up and sends the reply. A query can also
// end early, through a closing browser, a navigation, a removed handler or a cancel message. These
// cases go through cancelWhere(), which drops the entry first, so a later answer for that id finds
// nothing and is ignored.
const char *const CefMessageRouterBrowserSide::kCanceledErrorMessage = "The query has been canceled";

namespace {

class RouterImpl;

struct Query
{
    CefRefPtr<CefBrowser> browser;
    CefRefPtr<CefFrame> frame;
    int contextId = 0;
    int requestId = 0;
    bool persistent = false;
    // The handler being asked, or the one that took the query; cancellation notifies it and
    // RemoveHandler() selects by it.
    CefMessageRouterBrowserSide::Handler *handler = nullptr;
};

class RouterImpl : public CefMessageRouterBrowserSide
{
public:
    explicit RouterImpl(const CefMessageRouterConfig &config)
        : m_queryName(config.js_query_function.ToString() + "Msg"),
          m_cancelName(config.js_cancel_function.ToString() + "Msg")
    {
    }

    bool AddHandler(Handler *handler, bool first) override
    {
        // Null and duplicates are refused. The place in the list matters, because the first
        // handler to take a query ends the search.
        if (!handler || std::find(m_handlers.begin(), m_handlers.end(), handler) != m_handlers.end())
            return false;
        if (first)
            m_handlers.insert(m_handlers.begin(), handler);
        else
            m_handlers.push_back(handler);
        return true;
    }
    bool RemoveHandler(Handler *handler) override
    {
        auto it = std::find(m_handlers.begin(), m_handlers.end(), handler);
        if (it == m_handlers.end())
            return false;
        // Cancelled before the handler leaves the list, while it can still be told, and the
        // renderer gets a failure for each of its queries.
        cancelWhere([handler](const Query &q) { return q.handler == handler; }, true);
        m_handlers.erase(it);
        return true;
    }
    void CancelPending(CefRefPtr<CefBrowser> browser, Handler *handler) override
    {
        cancelWhere([&](const Query &q) { return matches(q, browser, handler); }, true);
    }
    int GetPendingCount(CefRefPtr<CefBrowser> browser, Handler *handler) override
    {
        return int(std::count_if(m_pending.begin(), m_pending.end(),
                                 [&](const auto &e) { return matches(e.second, browser, handler); }));
    }
    void OnBeforeClose(CefRefPtr<CefBrowser> browser) override
    {
        // The handler is told but no reply is sent, as the page that asked is going away.
        cancelWhere([&](const Query &q) { return q.browser->IsSame(browser); }, false);
    }
    void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser) override { OnBeforeClose(browser); }
    void OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) override
    {
        // A subframe's navigation leaves the pending queries alone; a missing frame counts as the
        // main one.
        if (!frame || frame->IsMain())
            OnBeforeClose(browser);
    }

    bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, CefProcessId,
                                  CefRefPtr<CefProcessMessage> message) override
    {
        const std::string name = message->GetName().ToString();
        CefRefPtr<CefListValue> args = message->GetArgumentList();
        if (name == m_queryName) {
            Query q;
            q.browser = browser;
            q.frame = frame;
            q.contextId = args->GetInt(0);
            q.requestId = args->GetInt(1);
            q.persistent = args->GetBool(3);
            const CefString request = args->GetString(2);
            // Ids start at 1 and are separate from the renderer's request ids, which may repeat
            // between browsers and contexts.
            const int64 id = ++m_lastQueryId;
            // Entered before OnQuery() runs, because a handler may answer inside that call and
            // succeed() must find the entry.
            m_pending[id] = q;
            // Iterating over a copy keeps the loop valid when OnQuery() changes the handler list.
            for (Handler *h : std::vector<Handler *>(m_handlers)) {
                m_pending[id].handler = h;
                if (h->OnQuery(browser, frame, id, request, q.persistent, new CallbackImpl(this, id)))
                    return true;
            }
            m_pending[id].handler = nullptr;
            fail(id, kCanceledErrorCode, kCanceledErrorMessage);
            return true;
        }
        if (name == m_cancelName) {
            const int contextId = args->GetInt(0);
            const int requestId = args->GetInt(1);
            // The renderer withdrew the query itself, so it gets no reply. The browser is compared
            // too, since the two ids alone do not identify a query.
            cancelWhere([&](const Query &q) {
                return q.browser->IsSame(browser) && q.contextId == contextId && q.requestId == requestId;
            }, false);
            return true;
        }
        return false;
    }

    void succeed(int64 id, const CefString &response)
    {
        auto it = m_pending.find(id);
        if (it == m_pending.end())
            return;
        send(it->second, true, 0, response);
        // A persistent query stays open for further answers; a plain one ends with its first.
        if (!it->second.persistent)
            m_pending.erase(it);
    }
    void fail(int64 id, int code, const CefString &text)
    {
        auto it = m_pending.find(id);
        if (it == m_pending.end())
            return;
        send(it->second, false, code, text);
        // A failure ends a persistent query as well.
        m_pending.erase(it);
    }

private:
    // Holds a reference to the router, so a handler may keep the callback for a later answer.
    class CallbackImpl : public Callback
    {
    public:
        CallbackImpl(RouterImpl *router, int64 id) : m_router(router), m_id(id) {}
        void Success(const CefString &response) override { m_router->succeed(m_id, response); }
        void Failure(int errorCode, const CefString &errorMessage) override
        {
            m_router->fail(m_id, errorCode, errorMessage);
        }

    private:
        CefRefPtr<RouterImpl> m_router;
        int64 m_id;
        IMPLEMENT_REFCOUNTING(CallbackImpl);
    };

    // A null browser or handler matches anything: with both null, CancelPending() cancels
    // everything.
    static bool matches(const Query &q, CefRefPtr<CefBrowser> browser, Handler *handler)
    {
        return (!browser || q.browser->IsSame(browser)) && (!handler || q.handler == handler);
    }

    template <class Pred>
    void cancelWhere(Pred pred, bool notifyRenderer)
    {
        for (auto it = m_pending.begin(); it != m_pending.end();) {
            if (!pred(it->second)) {
                ++it;
                continue;
            }
            // Copied because erase() destroys the entry, whose data is still needed for the
            // notification and the reply.
            Query q = it->second;
            const int64 id = it->first;
            it = m_pending.erase(it);
            if (q.handler)
                q.handler->OnQueryCanceled(q.browser, q.frame, id);
            if (notifyRenderer)
                send(q, false, kCanceledErrorCode, kCanceledErrorMessage);
        }
    }

    void send(const Query &q, bool success, int code, const CefString &text)
    {
        // Replies carry the same message name as queries. The ids come first so that the renderer
        // can find the request; a success has its text at 3, a failure its code at 3 and text at
        // 4.
        CefRefPtr<CefProcessMessage> msg = CefProcessMessage::Create(m_queryName);
        CefRefPtr<CefListValue> args = msg->GetArgumentList();
        args->SetInt(0, q.contextId);
        args->SetInt(1, q.requestId);
        args->SetBool(2, success);
        if (success) {
            args->SetString(3, text);
        } else {
            args->SetInt(3, code);
            args->SetString(4, text);
        }
        q.browser->SendProcessMessage(PID_RENDERER, msg);
    }

    const std::string m_queryName;
    const std::string m_cancelName;
    // Not owned: a handler must be removed before it is destroyed.
    std::vector<Handler *> m_handlers;
    std::map<int64, Query> m_pending;
    int64 m_lastQueryId = 0;
    IMPLEMENT_REFCOUNTING(RouterImpl);
};

} // namespace

CefRefPtr<CefMessageRouterBrowserSide> CefMessageRouterBrowserSide::Create(const CefMessageRouterConfig &config)
{
    return new RouterImpl(config);
}
