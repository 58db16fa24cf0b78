// The object the renderer side reaches through the page's web channel, and list/JSON conversions.
#pragma once

#include <QJsonArray>
#include <QObject>

#include <cef/cef_values.h>

namespace cefimpl {

class CEF_EXPORT RendererBridge : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    // Called by the renderer script; url is the sending document's address.
    void processMessage(const QString &url, const QString &name, const QString &argsJson, bool mainFrame);

signals:
    void messageFromRenderer(const QString &url, const QString &name, const QString &argsJson, bool mainFrame);
    void messageToRenderer(const QString &name, const QString &argsJson);
};

// JSON objects have no list form and become null elements; whole numbers in int range become ints.
CEF_EXPORT CefRefPtr<CefListValue> listFromJson(const QJsonArray &array);
CEF_EXPORT QJsonArray jsonFromList(CefRefPtr<CefListValue> list);

} // namespace cefimpl
