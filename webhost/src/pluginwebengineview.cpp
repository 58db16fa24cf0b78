// The JSON web view: page messages become sigRecieveJsMsg, JSON objects go to the page, mouse events are
// reported after the page got them, and an optional menu reloads the page.
#include <webhost/pluginwebengineview.h>

#include <QContextMenuEvent>
#include <QCursor>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMenu>
#include <QPointer>

#include <cef/cef_frame.h>

PluginWebEngineView::PluginWebEngineView(QWidget *parent, bool, bool showMenu)
    : CefViewWidget(parent), m_showMenu(showMenu)
{
}

PluginWebEngineView::~PluginWebEngineView() = default;

void PluginWebEngineView::onSendMsg2Native(const QString &message)
{
    emit sigRecieveJsMsg(message);
}

void PluginWebEngineView::sendMsg2Js(const QString &json)
{
    // The text becomes a script expression as it stands; only a complete JSON object is let through.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qWarning() << "webhost: sendMsg2Js refused a text that is not a JSON object (" << json.size()
                   << "characters," << (error.error != QJsonParseError::NoError ? error.errorString() : "not an object")
                   << ")";
        return;
    }
    ExecuteJavaScript(QStringLiteral("__tavoraJs.sendMsg2Js(%1)").arg(json));
}

void PluginWebEngineView::reFresh()
{
    if (CefRefPtr<CefFrame> frame = getFrame())
        frame->LoadURL(frame->GetURL());
}

void PluginWebEngineView::mousePressEvent(QMouseEvent *event)
{
    CefViewWidget::mousePressEvent(event);
    emit MousePressDef(event);
}

void PluginWebEngineView::mouseReleaseEvent(QMouseEvent *event)
{
    CefViewWidget::mouseReleaseEvent(event);
    emit MouseReleaseDef(event);
}

void PluginWebEngineView::mouseMoveEvent(QMouseEvent *event)
{
    CefViewWidget::mouseMoveEvent(event);
    emit MouseMoveDef(event);
}

void PluginWebEngineView::contextMenuEvent(QContextMenuEvent *)
{
    if (!m_showMenu)
        return;
    // Watched: the view, and the menu with it, may be destroyed while the menu runs.
    QPointer<QMenu> menu = new QMenu(this);
    menu->addAction(QString::fromUtf8("重新加载"));
    menu->setStyleSheet(QStringLiteral("QMenu{background-color: white;border: 1px solid #00CDF0;}"
                                       "QMenu::item{background-color: transparent;padding:0px 32px;margin:0px 0px;}"
                                       "QMenu::item:selected{background-color: %1;}")
                            .arg(QStringLiteral("#C1E5F7")));
    connect(menu, &QMenu::triggered, this, [this](QAction *) { reFresh(); });
    menu->exec(QCursor::pos());
    // Each right-click makes its own menu; it goes once it has closed.
    if (menu)
        menu->deleteLater();
}
