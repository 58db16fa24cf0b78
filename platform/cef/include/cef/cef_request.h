// A navigation or resource request as the request handler sees it.
#pragma once

#include <cef/cef_base.h>
#include <cef/cef_types.h>

class CEF_EXPORT CefRequest : public virtual CefBaseRefCounted
{
public:
    static CefRefPtr<CefRequest> Create();

    virtual bool IsReadOnly() = 0;
    virtual CefString GetURL() = 0;
    virtual void SetURL(const CefString &url) = 0;
    virtual CefString GetMethod() = 0;
    virtual void SetMethod(const CefString &method) = 0;
    virtual cef_transition_type_t GetTransitionType() = 0;
};
