// A windowless browser driven with its own page, render and client handler, for what the widget keeps private.
#pragma once

#include <QSignalSpy>
#include <QWidget>
#include <functional>
#include <memory>

#include <webhost/cefclient_handler.h>

#include <testsupport/waituntil.h>

// Runs a browser that paints into a QCefOSRenderHandler instead of a window, and lets a test reach
// the render handler, page and client handler directly. The constructor wires them up and then
// asks for the browser, which the handler gives out through browser(); until that is non-null,
// host() gives null and click must not be called. Tests therefore wait for a page message first,
// then click and read pixels, which go through the render handler's image lock.
struct DirectBrowser
{
    using HandlerFactory = std::function<cefclient_handler *(CefRefPtr<QCefPage>, CefRefPtr<QCefOSRenderHandler>)>;

    explicit DirectBrowser(const QString &url, QSize size = QSize(400, 300), HandlerFactory factory = {})
    {
        hostWidget.resize(size);
        hostWidget.show();
        render = new QCefOSRenderHandler(CefWindowHandle(hostWidget.winId()), float(hostWidget.devicePixelRatioF()));
        // Set before the browser is requested, so that its first size query finds the real size
        // instead of the fallback.
        render->setViewRect(hostWidget.rect());
        page = new QCefPage;
        // The spy listens before CreateBrowser runs, so no early message is missed.
        messages = std::make_unique<QSignalSpy>(page.get(), &QCefPage::sendMessage);
        handler = factory ? factory(page, render) : new cefclient_handler(page, render);
        CefWindowInfo info;
        info.SetAsWindowless(CefWindowHandle(hostWidget.winId()));
        CefBrowserSettings settings;
        settings.windowless_frame_rate = 30;
        CefBrowserHost::CreateBrowser(info, handler, url.toStdString(), settings, nullptr);
    }
    ~DirectBrowser()
    {
        if (CefRefPtr<CefBrowser> b = handler->browser())
            b->GetHost()->CloseBrowser(true);
    }

    // Index of the first sendMessage whose text contains `part`, waiting for it; -1 on time-out.
    int waitForMessage(const QString &part, int timeoutMs = 15000)
    {
        int found = -1;
        (void)testsupport::waitUntil([&] {
            // The search starts from the first message at each poll, so one that came before the
            // call counts too.
            for (int i = 0; i < messages->count(); ++i)
                if (messages->at(i).at(0).toString().contains(part)) {
                    found = i;
                    return true;
                }
            return false;
        }, timeoutMs);
        return found;
    }

    CefRefPtr<CefBrowserHost> host() const { return handler->browser() ? handler->browser()->GetHost() : nullptr; }

    void click(int x, int y, cef_mouse_button_type_t button = MBT_LEFT)
    {
        CefMouseEvent event;
        event.x = x;
        event.y = y;
        host()->SendMouseMoveEvent(event, false);
        host()->SendMouseClickEvent(event, button, false, 1);
        host()->SendMouseClickEvent(event, button, true, 1);
    }

    QRgb pixelAt(int x, int y)
    {
        QImage &image = render->lockImage();
        const QRgb value = image.valid(x, y) ? image.pixel(x, y) : 0;
        render->unlockImage();
        return value;
    }

    QWidget hostWidget;
    CefRefPtr<QCefOSRenderHandler> render;
    CefRefPtr<QCefPage> page;
    CefRefPtr<cefclient_handler> handler;
    std::unique_ptr<QSignalSpy> messages;
};
