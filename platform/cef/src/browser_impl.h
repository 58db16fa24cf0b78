// A browser with its host: the engine-facing object the client sees; its page lives in a BrowserEngine.
#pragma once

#include <QString>
#include <QWebEnginePage>

#include <cef/cef_browser.h>
#include <cef/cef_client.h>

namespace cefimpl {

// Declares one reference-counted object that serves as both browser and host, which is why
// GetHost() and GetBrowser() return the same instance. The client uses the two CEF interfaces,
// while EngineContext and the engine use the layer side to create, look up and close browsers. Its
// identity is fixed at construction; the client, opener and engine pointers are cleared by
// finishClose(), so accessors can return null afterwards.
class BrowserEngine;

class BrowserImpl : public CefBrowser, public CefBrowserHost
{
public:
    BrowserImpl(int id, const CefWindowInfo &windowInfo, CefRefPtr<CefClient> client,
                const CefBrowserSettings &settings, CefRefPtr<BrowserImpl> opener);
    ~BrowserImpl() override;

    // CefBrowser
    CefRefPtr<CefBrowserHost> GetHost() override { return this; }
    bool CanGoBack() override;
    bool CanGoForward() override;
    void GoBack() override;
    void GoForward() override;
    bool IsLoading() override;
    void Reload() override;
    void StopLoad() override;
    int GetIdentifier() override { return m_id; }
    bool IsSame(CefRefPtr<CefBrowser> that) override;
    // Depends on m_opener, which finishClose() clears, so a closed pop-up answers false.
    bool IsPopup() override { return static_cast<bool>(m_opener); }
    bool HasDocument() override { return m_hasDocument; }
    CefRefPtr<CefFrame> GetMainFrame() override;
    bool SendProcessMessage(CefProcessId targetProcess, CefRefPtr<CefProcessMessage> message) override;

    // CefBrowserHost
    CefRefPtr<CefBrowser> GetBrowser() override { return this; }
    void CloseBrowser(bool forceClose) override;
    void SetFocus(bool focus) override;
    CefWindowHandle GetWindowHandle() override;
    CefWindowHandle GetOpenerWindowHandle() override;
    CefRefPtr<CefClient> GetClient() override { return m_client; }
    double GetZoomLevel() override;
    void SetZoomLevel(double zoomLevel) override;
    bool IsWindowRenderingDisabled() override { return m_windowless; }
    void WasResized() override;
    void WasHidden(bool hidden) override;
    void NotifyScreenInfoChanged() override;
    void Invalidate(PaintElementType type) override;
    void SendKeyEvent(const CefKeyEvent &event) override;
    void SendMouseClickEvent(const CefMouseEvent &event, MouseButtonType type, bool mouseUp, int clickCount) override;
    void SendMouseMoveEvent(const CefMouseEvent &event, bool mouseLeave) override;
    void SendMouseWheelEvent(const CefMouseEvent &event, int deltaX, int deltaY) override;
    void SendFocusEvent(bool setFocus) override;
    void SendCaptureLostEvent() override {}
    void ImeCommitText(const CefString &text, const CefRange &replacementRange, int relativeCursorPos) override;
    void ImeCancelComposition() override;
    int GetWindowlessFrameRate() override { return m_frameRate; }
    void SetWindowlessFrameRate(int frameRate) override;

    // Layer side
    void create(const QString &url);  // makes the page, announces the browser, then loads the URL
    void createAsPopup();             // the same at once, for a page the engine asked for
    QWebEnginePage *openPopup(QWebEnginePage::WebWindowType type);
    // Does the teardown at once and is harmless to call twice. CloseBrowser() queues it;
    // EngineContext::shutdown() calls it directly.
    void finishClose();
    // Null between registration and create(), and again after the close, so callers must test it.
    BrowserEngine *engine() const { return m_engine; }
    CefRefPtr<CefClient> client() const { return m_client; }
    bool isWindowless() const { return m_windowless; }
    // Turns true at the start of finishClose(), before DoClose, so the client's close callbacks
    // already run with it set.
    bool isClosed() const { return m_closed; }
    // For a windowless browser, the download code looks up the parent widget of its dialog with
    // this handle.
    CefWindowHandle parentWindow() const { return m_parentWindow; }
    const CefBrowserSettings &settings() const { return m_settings; }
    void setHasDocument(bool has) { m_hasDocument = has; }

private:
    const int m_id;
    const bool m_windowless;
    const CefWindowHandle m_parentWindow;
    // Null after the close and possibly from the start, hence the test before each handler lookup.
    CefRefPtr<CefClient> m_client;
    CefBrowserSettings m_settings;
    // Counted, so an opener that closes first stays a valid object while the pop-up is open.
    CefRefPtr<BrowserImpl> m_opener;
    // Within 1 to 60; a creation setting of 0 or less gives 30.
    int m_frameRate;
    // Owned by this object, though freed through deleteLater() in a normal close.
    BrowserEngine *m_engine = nullptr;
    bool m_hasDocument = false;
    // Set once a forced close is accepted; m_closed follows when the teardown itself starts.
    bool m_closing = false;
    bool m_closed = false;
    IMPLEMENT_REFCOUNTING(BrowserImpl);
};

} // namespace cefimpl
