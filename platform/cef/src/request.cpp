// Requests handed to the request handler.
#include <cef/cef_request.h>

namespace {

// Keeps a request's URL and method in memory: a new one is writable, has an empty URL and the
// method GET, and reports an explicit transition whatever is set.
class RequestImpl : public CefRequest
{
public:
    bool IsReadOnly() override { return false; }
    CefString GetURL() override { return m_url; }
    void SetURL(const CefString &url) override { m_url = url; }
    CefString GetMethod() override { return m_method; }
    void SetMethod(const CefString &method) override { m_method = method; }
    cef_transition_type_t GetTransitionType() override { return TT_EXPLICIT; }

private:
    CefString m_url;
    CefString m_method = "GET";
    IMPLEMENT_REFCOUNTING(RequestImpl);
};

} // namespace

CefRefPtr<CefRequest> CefRequest::Create()
{
    return new RequestImpl;
}
