// The program's browser view: loads a page and turns the page's JSON messages into signals.
#pragma once

#include <webhost/cefviewwidget.h>

#include <QJsonObject>
#include <QString>

class QWidget;

// A page sends {"msgType": ..., "data": {...}} through its bridge (only pages of the allowed
// hosts reach it). "enterLive" and "prepare4Live" become sig_joinRoom and sig_prepare4Live with
// the "data" object; other messages are not acted on. A page that cannot be shown asks its owner,
// once until the next load, for a reload through sigRefresh. The flag of the constructors is kept
// for the full web view and not read here.
class KxWebEngineView : public CefViewWidget
{
    Q_OBJECT

public:
    KxWebEngineView(const QString &url, QWidget *parent, bool flag);
    KxWebEngineView(QWidget *parent, bool flag);
    ~KxWebEngineView() override;

    // Runs a local event loop while the browser is made (a re-entrancy point).
    void loadUrl(const QString &url);
    QString url() const { return m_url; }

signals:
    void sig_joinRoom(QJsonObject data);
    void sig_prepare4Live(QJsonObject data);
    void sigRefresh();

public slots:
    void onSendMessage(const QString &message) override;

private:
    void askForRefresh();

    QString m_url;
    bool m_flag;
    bool m_refreshAsked = false;
};
