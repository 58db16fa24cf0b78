// Frames of a browser. The main frame acts on the page; a sub-frame is known only by its address.
#pragma once

#include <QString>

#include <cef/cef_frame.h>

namespace cefimpl {

class BrowserImpl;

class FrameImpl : public CefFrame
{
public:
    // fixedUrl: the address GetURL reports (the sender's document for frames that come with a message);
    // empty for the main frame's current address.
    FrameImpl(CefRefPtr<BrowserImpl> browser, bool isMain, const QString &fixedUrl = QString());

    bool IsValid() override;
    void LoadURL(const CefString &url) override;
    void LoadString(const CefString &stringVal, const CefString &url) override;
    void ExecuteJavaScript(const CefString &code, const CefString &scriptUrl, int startLine) override;
    bool IsMain() override { return m_isMain; }
    bool IsFocused() override { return m_isMain; }
    CefString GetName() override { return CefString(); }
    int64 GetIdentifier() override;
    CefRefPtr<CefFrame> GetParent() override;
    CefString GetURL() override;
    CefRefPtr<CefBrowser> GetBrowser() override;

private:
    bool actsOnPage(const char *operation);

    CefRefPtr<BrowserImpl> m_browser;
    bool m_isMain;
    QString m_fixedUrl;
    IMPLEMENT_REFCOUNTING(FrameImpl);
};

} // namespace cefimpl
