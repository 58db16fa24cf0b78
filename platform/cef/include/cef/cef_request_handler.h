// Navigation, authentication, certificate and render-process events of a browser.
#pragma once

#include <string>

#include <cef/cef_browser.h>
#include <cef/cef_request.h>

class CefAuthCallback : public virtual CefBaseRefCounted
{
public:
    virtual void Continue(const CefString &username, const CefString &password) = 0;
    virtual void Cancel() = 0;
};

class CefRequestCallback : public virtual CefBaseRefCounted
{
public:
    virtual void Continue(bool allow) = 0;
    virtual void Cancel() = 0;
};

// The certificates a server presented, leaf first, each in DER form.
class CefSSLInfo : public virtual CefBaseRefCounted
{
public:
    virtual size_t GetChainSize() = 0;
    // The bytes of the certificate at the position; empty outside the chain.
    virtual std::string GetDEREncoded(size_t index) = 0;
};

class CefRequestHandler : public virtual CefBaseRefCounted
{
public:
    typedef cef_termination_status_t TerminationStatus;

    // True cancels the navigation.
    virtual bool OnBeforeBrowse(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefRequest>, bool, bool)
    {
        return false;
    }
    // True when the callback will be (or was) given credentials; false cancels the authentication.
    virtual bool GetAuthCredentials(CefRefPtr<CefBrowser>, const CefString &, bool, const CefString &, int,
                                    const CefString &, const CefString &, CefRefPtr<CefAuthCallback>)
    {
        return false;
    }
    // False cancels the request; certificate errors are never ignored unless this allows it.
    virtual bool OnCertificateError(CefRefPtr<CefBrowser>, cef_errorcode_t, const CefString &,
                                    CefRefPtr<CefSSLInfo>, CefRefPtr<CefRequestCallback>)
    {
        return false;
    }
    virtual void OnRenderProcessTerminated(CefRefPtr<CefBrowser>, TerminationStatus) {}
};
