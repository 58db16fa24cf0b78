// The program's browser view: loads a page and turns the page's JSON messages into signals.
#pragma once

#include <webhost/cefviewwidget.h>

#include <QJsonObject>
#include <QString>
#include <QTimer>

class QMouseEvent;
class QWidget;

// A page sends {"msgType": ..., "data": {...}} through "sendMessage" and {"msg_type": ..., "data":
// {...}} through "sendMsg2Native" (only pages of the allowed hosts reach it); each known type
// becomes its signal. "pptStepChange" messages are collected for 100 ms, from the first one on,
// and come out as one sig_pptAreaClicked with the largest page and step and the last selector, on
// the teacher's client only and only while the page step was not started by the teacher's own
// page buttons. A page that cannot be shown asks its owner, once until the next load, for a
// reload through sigRefresh, and so does the retry button of the page shown for a failed load.
// The flag of the constructors is kept for the full web view and not read here.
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

public slots:
    void onSendMessage(const QString &message) override;
    void onSendMsg2Native(const QString &message) override;
    void onRetryLoad() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void askForRefresh();
    // False when the message is dropped (not the teacher, or a step of the page buttons).
    bool collectStepChange(const QJsonObject &data);
    void endStepChangeWindow();

    QTimer m_pptStepChangeTimer;
    int m_nStepChangePage = 0;
    int m_nStepChangeStep = 0;
    QString m_strStepChangeDomSelector;
    QString m_url;
    bool m_flag;
    bool m_refreshAsked = false;
};
