// The landing screen's schedule page: the lessons of the signed-in person as a web page.
#pragma once

#include <corekit/imoduleview.h>

#include <pulsekit/iviewcomponent.h>

#include <QJsonObject>
#include <QString>
#include <QWidget>

class KxWebEngineView;

// A module view (16). The page asks for a join ("enterLive") or for a course copy
// ("prepare4Live"); both leave as signals, which the login mediator connects. The view covers the
// widget but for a band of 20 pixels at the top and the bottom.
class ScheduleWidget : public QWidget, public IViewComponent, public kxmoduleview::IModuleView
{
    Q_OBJECT

public:
    ScheduleWidget(QString url, QWidget *parent);
    ~ScheduleWidget() override;

    // Replaces the view with a new one on the stored address (at most one view at any time).
    void newWebEngineView();
    // Loads the address in the view; a re-entrancy point (the load runs an event loop).
    void updateEngineView(QString url);
    void setViewGeometry(int x, int y, int width, int height) override;

    QString url() const { return m_url; }
    KxWebEngineView *webView() const { return m_pWebView; }

signals:
    void joinRoom(QJsonObject joinData);
    void sig_prepare4Live(QJsonObject data);

public slots:
    void viewLoadFinished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:

    KxWebEngineView *m_pWebView = nullptr; // a child
    QString m_url;
    int m_width = 0;
    int m_height = 0;
};
