// A frameless, fixed-size dialog whose whole face is a browser view exchanging JSON texts with native code.
#pragma once

#include <corekit/basemovedialog.h>

#include <QSize>
#include <QString>

class PluginWebEngineView;

// The dialog interprets no message: its owner loads the page, sends JSON with sendJsonToJs and
// routes what comes back through sigRecJsJson. Mouse input on the page drags the dialog too.
class COREKIT_EXPORT NativeAndJsonDlg : public BaseMoveDialog
{
    Q_OBJECT

public:
    NativeAndJsonDlg(QSize size, int dlgType, QWidget *parent);
    ~NativeAndJsonDlg() override;

    // May wait in a nested event loop until the view's browser exists.
    void loadUrl(QString url);
    // The text goes to the page unchanged; it is expected to be a JSON object.
    void sendJsonToJs(QString json);
    void reFresh();
    void resetFixedSize(QSize size);
    int getDlgType() const;
    // The address of the page shown now (its main frame), so that an owner can tell whose page
    // speaks to it; empty while there is none.
    QString pageUrl() const;

signals:
    void sigRecJsJson(QString json);
    // false on the show event, true on the hide event.
    void sigHideOrShowEvent(bool hidden);

protected:
    bool event(QEvent *event) override;

private:
    void onFrameError(const QString &error);

    PluginWebEngineView *m_pWebView = nullptr; // child widget
    int m_dlgType;
};
