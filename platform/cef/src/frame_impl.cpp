// Frame operations delegated to the browser's engine.
#include "frame_impl.h"

#include <QDebug>

#include "browser_engine.h"
#include "browser_impl.h"

namespace cefimpl {

FrameImpl::FrameImpl(CefRefPtr<BrowserImpl> browser, bool isMain, const QString &fixedUrl)
    : m_browser(browser), m_isMain(isMain), m_fixedUrl(fixedUrl)
{
}

bool FrameImpl::IsValid()
{
    return m_browser->engine() != nullptr;
}

bool FrameImpl::actsOnPage(const char *operation)
{
    if (!m_isMain) {
        // The engine gives no handle on a sub-frame's document.
        qWarning() << "engine: frame operation" << operation << "is only available on the main frame";
        return false;
    }
    return m_browser->engine() != nullptr;
}

void FrameImpl::LoadURL(const CefString &url)
{
    if (actsOnPage("LoadURL"))
        m_browser->engine()->load(QString::fromStdString(url.ToString()));
}

void FrameImpl::LoadString(const CefString &stringVal, const CefString &url)
{
    if (actsOnPage("LoadString"))
        m_browser->engine()->loadString(QString::fromStdString(stringVal.ToString()),
                                        QString::fromStdString(url.ToString()));
}

void FrameImpl::ExecuteJavaScript(const CefString &code, const CefString &, int)
{
    if (actsOnPage("ExecuteJavaScript"))
        m_browser->engine()->executeJavaScript(QString::fromStdString(code.ToString()));
}

int64 FrameImpl::GetIdentifier()
{
    return int64(m_browser->GetIdentifier()) * 2 + (m_isMain ? 0 : 1);
}

CefRefPtr<CefFrame> FrameImpl::GetParent()
{
    return m_isMain ? CefRefPtr<CefFrame>() : m_browser->GetMainFrame();
}

CefString FrameImpl::GetURL()
{
    if (!m_fixedUrl.isEmpty() || !m_isMain)
        return m_fixedUrl.toStdString();
    BrowserEngine *engine = m_browser->engine();
    return engine ? engine->url().toStdString() : std::string();
}

CefRefPtr<CefBrowser> FrameImpl::GetBrowser()
{
    return m_browser.get();
}

} // namespace cefimpl
