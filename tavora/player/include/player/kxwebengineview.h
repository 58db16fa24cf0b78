// The program's browser view: loads a page, turns the page's messages into signals and drives the
// media page.
#pragma once

#include <webhost/cefviewwidget.h>

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QContextMenuEvent;
class QMouseEvent;
class QWidget;

// A page sends {"msgType": ..., "data": {...}} through "sendMessage", {"msg_type": ..., "data":
// {...}} through "sendMsg2Native" and a type with a text through "jsNotify" (only pages of the
// allowed origins reach the view); each known message becomes its signal. "pptStepChange" messages
// are collected for 100 ms, from the first one on, and come out as one sig_pptAreaClicked with the
// largest page and step and the last selector, on the teacher's client only and only while the
// page step was not started by the teacher's own page buttons. The media page reports through
// "jsNotify": type 0 carries its JSON notifications (the medium's duration and picture size are
// kept), type 1 an error. A page that cannot be shown is reported and asks its owner, once until
// the next load, for a reload through sigRefresh, and so does the retry button of the page shown
// for a failed load. The view never answers a page on these channels: native code reaches a page
// only by running script.
class KxWebEngineView : public CefViewWidget
{
    Q_OBJECT

public:
    // showMenu: a right click offers "reload", which emits sigRefresh.
    KxWebEngineView(const QString &url, QWidget *parent, bool showMenu);
    KxWebEngineView(QWidget *parent, bool showMenu);
    ~KxWebEngineView() override;

    // Both run a local event loop while the browser is made (a re-entrancy point).
    void loadUrl(const QString &url);
    void setHtml(const QString &html, const QString &baseUrl);
    QString url() const { return m_url; }

    // The next page loaded is the media page: its functions below wait, in order, until it says
    // it is ready ("playerReady"), instead of reaching the page before its script has run.
    void awaitMediaPage();

    // The media page's functions; each is reported ("FLAG") and then run in the page, which
    // ignores them while it has no frame.
    void setMediaSrcFunc(const QString &src, int type, bool autoplay, int gain); // type 1 audio, 0 video
    void playFunc();
    void pauseFunc();
    void setPlayProgress(double seconds);

    // The medium as the page reported it ("playerMetaLoaded"); 0 until then. The owner may give
    // the picture's size itself until the page reports one.
    int getDuration() const { return m_nDuration; } // milliseconds
    int getVideoWidth() const { return m_nVideoWidth; }
    int getVideoHeight() const { return m_nVideoHeight; }
    void setVideoWidth(int width) { m_nVideoWidth = width; }
    void setVideoHeight(int height) { m_nVideoHeight = height; }

signals:
    void sigRefresh();
    void sig_joinRoom(QJsonObject data);
    void sig_prepare4Live(QJsonObject data);
    void sig_mousePressEvent();
    void sig_pptSlideFinish(int nPage, int nStep);
    void sig_pptAreaClicked(int nCurPPtPageNum, int nCurPPtSetp, QString strDomSel);
    void sig_pptInitFinish(); // no page message emits it: "pptInitalFinish" is only reported
    void sig_reactivePageListReq();
    void sig_reactivePageAllLoad();
    void sig_reactiveInitFinished(int iStepsCount, int iPageNum);
    void sig_reactiveStepLoadBegin(int iCurrentStep, bool isQuestion, bool isLastStep, int page_num);
    void sig_reactiveStepLoadEnd(int iCurrentStep, int page_num);
    void sig_reactiveSubmitAnswer();
    void curPlayTimeChanged(long nCurPlayedMSce);
    void mediaLoadSuccess();
    void mediaPlayFinished();
    void playError();

public slots:
    void onSendMessage(const QString &message) override;
    void onSendMsg2Native(const QString &message) override;
    void onRetryLoad() override;
    void onJsNotify(int nNotifyType, QString strNotifyMsg) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    // The "reload" menu runs modally (a re-entrancy point); sigRefresh comes after it closed.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void connectSignals();
    void onFrameError(const QString &error);
    void askForRefresh();
    // False when the message is dropped (not the teacher, or a step of the page buttons).
    bool collectStepChange(const QJsonObject &data);
    void endStepChangeWindow();
    void onMediaNotification(const QString &text);
    void startPage();
    void runPageCall(const QString &script);

    QTimer m_pptStepChangeTimer;
    int m_nStepChangePage = 0;
    int m_nStepChangeStep = 0;
    QString m_strStepChangeDomSelector;
    int m_nDuration = 0;
    int m_nVideoWidth = 0;
    int m_nVideoHeight = 0;
    bool m_bShowMenu;
    QString m_url;
    bool m_refreshAsked = false;
    bool m_bAwaitMediaPage = false;
    bool m_bHoldPageCalls = false;
    QStringList m_heldPageCalls;
};
