// A named message with an argument list, sent between the browser side and a page's renderer side.
#pragma once

#include <cef/cef_values.h>

class CEF_EXPORT CefProcessMessage : public virtual CefBaseRefCounted
{
public:
    static CefRefPtr<CefProcessMessage> Create(const CefString &name);

    virtual bool IsValid() = 0;
    virtual bool IsReadOnly() = 0;
    virtual CefRefPtr<CefProcessMessage> Copy() = 0;
    virtual CefString GetName() = 0;
    virtual CefRefPtr<CefListValue> GetArgumentList() = 0;
};
