// A browser view whose test pages report what happens in them (loads, input, focus) through the bridge.
#pragma once

#include <functional>

#include <QJsonObject>
#include <QList>
#include <QPair>

#include <webhost/pluginwebengineview.h>

// A page that reports its events as {"kind": ..., "data": ...} through __tavoraNative.sendMessage.
QByteArray probePage(const QString &background = "#3366cc");

class ProbeView : public PluginWebEngineView
{
    Q_OBJECT
public:
    explicit ProbeView(QWidget *parent = nullptr, bool showMenu = false) : PluginWebEngineView(parent, false, showMenu) {}

    QList<QJsonObject> reports;              // every sendMessage report, in order
    QList<QPair<int, QString>> notifications; // every jsNotify
    QStringList nativeMessages;              // every sendMsg2Native text

    // Waits until a report of this kind (and match) is among the reports; returns it (empty on time-out).
    QJsonObject waitFor(const QString &kind, int timeoutMs = 15000, std::function<bool(const QJsonObject &)> match = {});
    int count(const QString &kind) const;
    // Runs script in the page, then waits for a report it makes: a round trip through the page.
    QJsonObject ask(const QString &script, const QString &kind, int timeoutMs = 15000);
    // Waits until the pixel at the view's centre has this colour in the render handler's image.
    bool waitForCentreColour(const QColor &colour, int timeoutMs = 15000);
    QColor centreColour();

public slots:
    void onSendMessage(const QString &message) override;
    void onJsNotify(int type, QString text) override;

protected slots:
    void onSendMsg2Native(const QString &message) override;
};
