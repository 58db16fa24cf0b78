// Thread assertions of the wrapper library.
#pragma once

#include <cassert>

#include <cef/cef_types.h>

#define CEF_REQUIRE_UI_THREAD() assert(CefCurrentlyOn(TID_UI))
