// Render handler of one browser widget: keeps the page's pixels (and its pop-up lists) in an image the
// widget paints, answers the browser's questions on size and screen, and passes cursor changes on.
#pragma once

#include <vector>

#include <QCursor>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QRect>
#include <QVector>

#include <cef/base/cef_lock.h>
#include <cef/cef_render_handler.h>

#include <webhost/webhost_global.h>

class WEBHOST_EXPORT QCefOSRenderHandler : public QObject, public CefRenderHandler
{
    Q_OBJECT
public:
    QCefOSRenderHandler(CefWindowHandle parentWindow, float scaleFactor);
    ~QCefOSRenderHandler() override;

    // The widget's rectangle in logical pixels.
    void setViewRect(const QRect &rect);
    // The pixels stay valid and unchanged between the two calls.
    QImage &lockImage();
    void unlockImage();

    // CefRenderHandler
    bool GetRootScreenRect(CefRefPtr<CefBrowser> browser, CefRect &rect) override;
    void GetViewRect(CefRefPtr<CefBrowser> browser, CefRect &rect) override;
    bool GetScreenPoint(CefRefPtr<CefBrowser> browser, int viewX, int viewY, int &screenX, int &screenY) override;
    bool GetScreenInfo(CefRefPtr<CefBrowser> browser, CefScreenInfo &screenInfo) override;
    void OnPopupShow(CefRefPtr<CefBrowser> browser, bool show) override;
    void OnPopupSize(CefRefPtr<CefBrowser> browser, const CefRect &rect) override;
    void OnPaint(CefRefPtr<CefBrowser> browser, PaintElementType type, const RectList &dirtyRects, const void *buffer,
                 int width, int height) override;
    void OnCursorChange(CefRefPtr<CefBrowser> browser, CefCursorHandle cursor, CursorType type,
                        const CefCursorInfo &customCursorInfo) override;
    void OnImeCompositionRangeChanged(CefRefPtr<CefBrowser> browser, const CefRange &selectedRange,
                                      const RectList &characterBounds) override;

signals:
    void viewUpdated(QRect rect);
    void cursorUpdated(QCursor cursor);

private:
    void paintView(const RectList &dirtyRects, const void *buffer, int width, int height);
    void paintPopup(const void *buffer, int width, int height);
    void invalidatePopup(CefRefPtr<CefBrowser> browser);

    const float m_scaleFactor;
    QRect m_viewRect;
    mutable QMutex m_viewRectMutex; // written by the widget, read by the browser
    const CefWindowHandle m_parentWindow;
    base::Lock m_lock;
    bool m_popupRepainting = false;
    CefRect m_popupRect;
    QRect m_updateRect;
    std::vector<uchar> m_buffer;
    QImage m_image;
    QVector<QRect> m_dirtyRects;

    IMPLEMENT_REFCOUNTING(QCefOSRenderHandler);
};
