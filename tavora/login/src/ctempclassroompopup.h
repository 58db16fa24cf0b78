// The temporary-classroom pop-up: a movable window with the temporary classroom's web page.
#pragma once

#include <corekit/basemovedialog.h>

#include <QJsonObject>
#include <QString>

class ClickableLabel;
class KxWebEngineView;
class QPixmap;

// Window-modal, 850 x 550, deleted when closed. A join asked for in the page ("enterLive") is
// emitted once as joinRoom and closes the pop-up; a course copy ("prepare4Live") is not taken here.
class CTempClassRoomPopup : public BaseMoveDialog
{
    Q_OBJECT

public:
    explicit CTempClassRoomPopup(QWidget *parent);
    ~CTempClassRoomPopup() override;

    void newWebEngineView();
    // Stores the address and loads it in the view; a re-entrancy point.
    void updateEngineView(QString url);

    QString url() const { return m_url; }
    KxWebEngineView *webView() const { return m_pWebView; }

signals:
    void joinRoom(QJsonObject joinData);

public slots:
    void viewLoadFinished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onJoinRoom(const QJsonObject &joinData);
    void onCloseClicked();

    KxWebEngineView *m_pWebView = nullptr; // a child
    QString m_url;
    ClickableLabel *m_pCloseBtn = nullptr;
    QPixmap *m_pBackground = nullptr; // owned
    bool m_joined = false;
};
