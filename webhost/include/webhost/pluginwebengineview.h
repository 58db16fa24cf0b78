// Ready-made browser view for pages that exchange JSON with native code; can offer a reload menu.
#pragma once

#include <QMouseEvent>

#include <webhost/cefviewwidget.h>

class WEBHOST_EXPORT PluginWebEngineView : public CefViewWidget
{
    Q_OBJECT
public:
    // The second flag is not used; the third gives the view its right-click reload menu.
    PluginWebEngineView(QWidget *parent, bool, bool showMenu);
    ~PluginWebEngineView() override;

    // Calls the page's __tavoraJs.sendMsg2Js with the text; a text that is not a JSON object is refused.
    void sendMsg2Js(const QString &json);
    // Loads the page's current address again.
    void reFresh();

signals:
    void MouseMoveDef(QMouseEvent *event);
    void MousePressDef(QMouseEvent *event);
    void MouseReleaseDef(QMouseEvent *event);
    void sigRecieveJsMsg(QString strJson);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

protected slots:
    void onSendMsg2Native(const QString &message) override;

private:
    const bool m_showMenu;
};
