// Handler of a request context; no request context other than the global one is created here.
#pragma once

#include <cef/cef_base.h>

class CefRequestContextHandler : public virtual CefBaseRefCounted
{
};
