// Permission requests of pages: camera and microphone.
#pragma once

#include <cef/cef_browser.h>

enum cef_media_access_permission_types_t {
    CEF_MEDIA_PERMISSION_NONE = 0,
    CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE = 1 << 0,
    CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE = 1 << 1,
};

class CefMediaAccessCallback : public virtual CefBaseRefCounted
{
public:
    // allowedPermissions: the granted subset of the requested permissions (0 denies).
    virtual void Continue(uint32 allowedPermissions) = 0;
    virtual void Cancel() = 0;
};

class CefPermissionHandler : public virtual CefBaseRefCounted
{
public:
    // True when the handler answers through the callback (now or later); false leaves the default: granted
    // when the browser process has the "enable-media-stream" switch, else denied.
    virtual bool OnRequestMediaAccessPermission(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, const CefString &,
                                                uint32, CefRefPtr<CefMediaAccessCallback>)
    {
        return false;
    }
};
