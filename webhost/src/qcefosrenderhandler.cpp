// Off-screen rendering: view frames copy only their dirty rows into the shared buffer; pop-up lists are drawn
// over it, clipped to the buffer; sizes and screen points convert between logical and view pixels.
#include <webhost/qcefosrenderhandler.h>

#include <QDebug>
#include <QHash>
#include <QMutexLocker>
#include <QWidget>
#include <cmath>
#include <cstring>

namespace {

// The Linux form of "the handle still names a window": a live widget of this program.
QWidget *widgetFor(CefWindowHandle handle)
{
    // The lookup is made anew at each call, so a window destroyed in the meantime gives null
    // instead of a stale pointer.
    return handle == kNullWindowHandle ? nullptr : QWidget::find(WId(handle));
}

} // namespace

// A scale factor of zero, below zero or NaN becomes 1, because GetScreenPoint divides by it.
QCefOSRenderHandler::QCefOSRenderHandler(CefWindowHandle parentWindow, float scaleFactor)
    : m_scaleFactor(scaleFactor > 0 ? scaleFactor : 1.0f), m_parentWindow(parentWindow)
{
    qDebug() << "+++++++++++++++++++QCefOSRenderHandler";
}

QCefOSRenderHandler::~QCefOSRenderHandler()
{
    qDebug() << "--------------------QCefOSRenderHandler";
}

// The rectangle is in logical pixels and has its own mutex, so a resize need not wait for a paint.
void QCefOSRenderHandler::setViewRect(const QRect &rect)
{
    QMutexLocker lock(&m_viewRectMutex);
    m_viewRect = rect;
}

// Returns with m_lock still held, which keeps OnPaint out while the caller reads. The caller must
// call unlockImage and not use the reference past it, since a frame of another size replaces the
// image.
QImage &QCefOSRenderHandler::lockImage()
{
    m_lock.Acquire();
    return m_image;
}

void QCefOSRenderHandler::unlockImage()
{
    m_lock.Release();
}

bool QCefOSRenderHandler::GetRootScreenRect(CefRefPtr<CefBrowser>, CefRect &)
{
    return false;
}

// Scales the logical size up and rounds down: 401 logical pixels at 1.25 give 501.25, so 501. The
// origin is 0,0, whatever position setViewRect was given.
void QCefOSRenderHandler::GetViewRect(CefRefPtr<CefBrowser>, CefRect &rect)
{
    QSize size;
    {
        QMutexLocker lock(&m_viewRectMutex);
        size = m_viewRect.size();
    }
    int width = int(std::floor(float(size.width()) * m_scaleFactor));
    int height = int(std::floor(float(size.height()) * m_scaleFactor));
    // A side of zero gets a fallback; the two sides are tested apart, so 0 by 300 at scale 1
    // becomes 800 by 300.
    if (width == 0)
        width = 800;
    if (height == 0)
        height = 600;
    rect = CefRect(0, 0, width, height);
}

// The reverse of GetViewRect's scaling: at 1.25, x 101 gives 80.8, so 80. floor keeps rounding in
// one direction for negative points, where a cast alone would go towards zero. Without a live
// parent the outputs stay untouched.
bool QCefOSRenderHandler::GetScreenPoint(CefRefPtr<CefBrowser>, int viewX, int viewY, int &screenX, int &screenY)
{
    QWidget *parent = widgetFor(m_parentWindow);
    if (!parent)
        return false;
    const QPoint client(int(std::floor(float(viewX) / m_scaleFactor)), int(std::floor(float(viewY) / m_scaleFactor)));
    const QPoint screen = parent->mapToGlobal(client);
    screenX = screen.x();
    screenY = screen.y();
    return true;
}

bool QCefOSRenderHandler::GetScreenInfo(CefRefPtr<CefBrowser> browser, CefScreenInfo &screenInfo)
{
    if (!widgetFor(m_parentWindow))
        return false;
    CefRect view;
    GetViewRect(browser, view);
    screenInfo.device_scale_factor = m_scaleFactor;
    screenInfo.rect = view;
    screenInfo.available_rect = view;
    return true;
}

void QCefOSRenderHandler::OnPopupShow(CefRefPtr<CefBrowser> browser, bool show)
{
    if (show)
        return;
    // paintPopup drew the list over the view's pixels in m_buffer, so the view must be painted
    // again to cover it. The emptied rectangle also makes invalidatePopup return early.
    m_popupRect = CefRect(0, 0, 0, 0);
    if (browser)
        browser->GetHost()->Invalidate(PET_VIEW);
}

void QCefOSRenderHandler::OnPopupSize(CefRefPtr<CefBrowser>, const CefRect &rect)
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    int imageWidth, imageHeight;
    {
        base::AutoLock lock(m_lock);
        imageWidth = m_image.width();
        imageHeight = m_image.height();
    }
    CefRect r = rect;
    if (r.x < 0)
        r.x = 0;
    if (r.y < 0)
        r.y = 0;
    // In a 400 wide image, a list 100 wide at x 350 moves to 300. One 500 wide would land at -100,
    // so the later tests put it back at 0 and paintPopup cuts off the rest.
    if (r.x + r.width > imageWidth)
        r.x = imageWidth - r.width;
    if (r.y + r.height > imageHeight)
        r.y = imageHeight - r.height;
    if (r.x < 0)
        r.x = 0;
    if (r.y < 0)
        r.y = 0;
    m_popupRect = r;
}

void QCefOSRenderHandler::OnPaint(CefRefPtr<CefBrowser> browser, PaintElementType type, const RectList &dirtyRects,
                                  const void *buffer, int width, int height)
{
    // Held to the end of the method, so lockImage waits for a whole paint, and directly connected
    // slots of viewUpdated run inside the lock.
    base::AutoLock lock(m_lock);
    if (type == PET_VIEW) {
        paintView(dirtyRects, buffer, width, height);
        emit viewUpdated(m_updateRect);
    } else {
        paintPopup(buffer, width, height);
        invalidatePopup(browser);
        emit viewUpdated(QRect(m_popupRect.x, m_popupRect.y, m_popupRect.width, m_popupRect.height));
    }
}

void QCefOSRenderHandler::paintView(const RectList &dirtyRects, const void *buffer, int width, int height)
{
    if (!buffer || width <= 0 || height <= 0)
        return;
    const auto *src = static_cast<const uchar *>(buffer);
    if (m_image.isNull() || m_image.width() != width || m_image.height() != height) {
        // m_image only wraps m_buffer's memory, so it must be rebuilt whenever the buffer is
        // resized, which may move that memory. The stride is width * 4, with no padding between
        // rows.
        m_buffer.resize(size_t(width) * size_t(height) * 4);
        std::memcpy(m_buffer.data(), src, m_buffer.size());
        m_image = QImage(m_buffer.data(), width, height, width * 4, QImage::Format_ARGB32);
    }
    const int imageWidth = m_image.width();
    m_dirtyRects.clear();
    for (const CefRect &dirty : dirtyRects) {
        // A rectangle reaching past the frame is cut to it: nothing is read or written outside.
        const QRect r = QRect(dirty.x, dirty.y, dirty.width, dirty.height) & QRect(0, 0, width, height);
        if (r.isEmpty())
            continue;
        // Rows lie one after another, so pixel (x, row) starts at (row * width + x) * 4: for x 10
        // in row 2 of a 400 wide frame, byte 3240.
        for (int row = r.top(); row <= r.bottom(); ++row)
            std::memcpy(m_buffer.data() + (size_t(row) * imageWidth + r.x()) * 4,
                        src + (size_t(row) * width + r.x()) * 4, size_t(r.width()) * 4);
        m_dirtyRects.append(r);
    }
    QRect bounds;
    for (const QRect &r : m_dirtyRects)
        bounds |= r;
    m_updateRect = bounds;
}

void QCefOSRenderHandler::paintPopup(const void *buffer, int width, int height)
{
    if (!buffer || width <= 0 || height <= 0 || m_image.isNull())
        return;
    const int px = qMax(0, m_popupRect.x);
    const int py = qMax(0, m_popupRect.y);
    const int imageWidth = m_image.width();
    const int imageHeight = m_image.height();
    // A view made smaller than the pop-up's place leaves nothing of it to draw.
    if (px >= imageWidth || py >= imageHeight)
        return;
    // With px 350 in a 400 wide image, a list 100 wide has 50 pixels copied per row, while the
    // source still advances by its full width.
    const int copyWidth = qMin(width, imageWidth - px);
    const int copyHeight = qMin(height, imageHeight - py);
    const auto *src = static_cast<const uchar *>(buffer);
    for (int i = py; i < py + copyHeight; ++i)
        std::memcpy(m_buffer.data() + (size_t(px) + size_t(imageWidth) * i) * 4,
                    src + size_t(i - py) * size_t(width) * 4, size_t(copyWidth) * 4);
}

void QCefOSRenderHandler::invalidatePopup(CefRefPtr<CefBrowser> browser)
{
    if (m_popupRepainting || m_popupRect.width <= 0 || m_popupRect.height <= 0 || !browser)
        return;
    // The flag makes a nested call return at once, should Invalidate lead back here before it
    // returns.
    m_popupRepainting = true;
    browser->GetHost()->Invalidate(PET_POPUP);
    m_popupRepainting = false;
}

void QCefOSRenderHandler::OnCursorChange(CefRefPtr<CefBrowser>, CefCursorHandle, CursorType type,
                                         const CefCursorInfo &)
{
    static const QHash<int, Qt::CursorShape> shapes = {
        {CT_POINTER, Qt::ArrowCursor}, {CT_CROSS, Qt::CrossCursor},   {CT_HAND, Qt::PointingHandCursor},
        {CT_IBEAM, Qt::IBeamCursor},   {CT_HELP, Qt::WhatsThisCursor},
    };
    emit cursorUpdated(QCursor(shapes.value(int(type), Qt::ArrowCursor)));
}

void QCefOSRenderHandler::OnImeCompositionRangeChanged(CefRefPtr<CefBrowser>, const CefRange &, const RectList &) {}

