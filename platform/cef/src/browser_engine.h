// The Qt side of one browser: its page in a view (hidden for a windowless browser), the renderer channel,
// the frame clock that hands painted pixels to the render handler, and input delivered to the page.
#pragma once

#include <optional>

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cef/cef_client.h>

// Declares the object that does a browser's work on Qt WebEngine: BrowserImpl creates it in
// create() and forwards loading, geometry, repaint and input calls to it. Frame and host calls
// come from above, the page hooks take Qt WebEngine's own types, and the private handlers keep
// load, paint and input state in members that later calls read. BrowserImpl ends its life with
// shutdown() followed by deleteLater(), and from then on holds a null engine pointer.
class QWebChannel;
class QWebEngineCertificateError;
class QWidget;

namespace cefimpl {

class BrowserImpl;
class RendererBridge;
class WebPage;

class BrowserEngine : public QObject
{
    Q_OBJECT
public:
    explicit BrowserEngine(BrowserImpl *browser);
    ~BrowserEngine() override;

    // BrowserImpl reaches history and navigation actions through this, and
    // EngineContext::browserForPage() compares it with a download's page to find the browser the
    // download belongs to.
    QWebEnginePage *page() const;
    QWebEngineView *view() const { return m_view; }
    CefWindowHandle windowHandle() const;
    // Called by BrowserImpl::finishClose() between DoClose and OnBeforeClose. The object itself
    // lives on until its deferred deletion is processed.
    void shutdown();
    // The unforced way to close. BrowserImpl starts a 3000 ms timer right after this call, so a
    // page that gives no answer cannot hold the browser open.
    void requestClose();

    // Frame
    void load(const QString &url);
    void loadString(const QString &html, const QString &url);
    void executeJavaScript(const QString &code);
    QString url() const;
    bool isLoading() const { return m_loading; }
    void sendToRenderer(CefRefPtr<CefProcessMessage> message);

    // Host
    void updateGeometry();
    void setHidden(bool hidden);
    void invalidate(cef_paint_element_type_t type);
    // BrowserImpl::SetWindowlessFrameRate() limits the rate to 1 to 60 before it calls this.
    void setFrameRate(int frameRate);
    double zoomLevel() const { return m_zoomLevel; }
    void setZoomLevel(double level);
    bool focusOnEditable() const { return m_focusOnEditable; }
    // By the time BrowserImpl calls this, the client's OnPreKeyEvent has declined the key and the
    // event carries the answer of focusOnEditable().
    void sendKey(const CefKeyEvent &event);
    void sendMouseClick(const CefMouseEvent &event, cef_mouse_button_type_t type, bool mouseUp, int clickCount);
    void sendMouseMove(const CefMouseEvent &event, bool mouseLeave);
    void sendMouseWheel(const CefMouseEvent &event, int deltaX, int deltaY);
    void sendFocus(bool focus);
    void imeCommit(const QString &text, const CefRange &replacementRange, int relativeCursorPos);
    void imeCancel();

    // Page hooks
    bool acceptNavigation(const QUrl &url, QWebEnginePage::NavigationType type, bool isMainFrame);
    QWebEnginePage *createWindow(QWebEnginePage::WebWindowType type);
    bool certificateError(const QWebEngineCertificateError &error);
    bool consoleMessage(int level, const QString &message, int line, const QString &source);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CefRefPtr<CefRenderHandler> renderHandler() const;
    qreal hiddenRatio() const;
    void watchWidget(QWidget *widget);
    void applyPageSettings();
    void applyZoom();
    void syncPosition();
    void onFrameTick();
    void paintView();
    void paintPopup();
    void popupShown(QWidget *popup);
    void popupGeometryChanged();
    void popupHidden();
    void onRendererMessage(const QString &url, const QString &name, const QString &argsJson, bool mainFrame);
    void onLoadStarted();
    void onLoadFinished(bool ok);
    void checkFinishedDocument(bool ok);
    void onContextMenu(const QPoint &pos);
    void onFeaturePermission(const QUrl &origin, QWebEnginePage::Feature feature);
    void onRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);
    QWidget *inputTarget(int x, int y, QPointF *local) const;
    QWidget *keyTarget() const;
    void deliverKey(const CefKeyEvent &event);
    void flushPendingKey();
    ulong nextTimestamp(ulong atLeast = 0);

    // Not a counted reference: the browser owns the engine, and a counted pointer back would keep
    // both alive.
    BrowserImpl *m_browser;
    const bool m_windowless;
    // A QPointer turns null by itself when the widget is destroyed elsewhere, so view() can return
    // null.
    QPointer<QWebEngineView> m_view;
    WebPage *m_page = nullptr;
    QWebChannel *m_channel = nullptr;
    RendererBridge *m_bridge = nullptr;
    QTimer m_frameTimer;
    bool m_hidden = false;
    bool m_viewDirty = true;
    bool m_fullFrame = true;
    QSize m_viewSize{800, 600};        // the render handler's view rectangle, in view pixels
    float m_deviceScale = 1.0f;        // from the render handler's screen information
    double m_zoomLevel = 0.0;
    QImage m_lastFrame;
    QPoint m_lastScreenPos{-1, -1};
    QPointer<QWidget> m_popup;
    CefRect m_popupRect;               // view pixels
    bool m_popupDirty = false;
    QString m_stringUrl;               // the address of the last LoadString text
    bool m_loading = false;
    bool m_focusOnEditable = false;
    // Holds at most one key event, as a copy, so it stays valid after the call that brought it
    // returns. Empty means none is waiting.
    std::optional<CefKeyEvent> m_pendingKeyDown;
    QElapsedTimer m_clock;
    ulong m_lastTimestamp = 0;
    ulong m_lastPressTimestamp = 0;
};

} // namespace cefimpl
