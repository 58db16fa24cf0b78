// The mediator of the live status: class begin and over, the class-begin and recording views,
// the countdown before pushing and the live-status broadcast.
#pragma once

#include "cclassbegin.h"
#include "cvideorecording.h"
#include "pushingtipform.h"

#include <pulsekit/mediator.h>

#include <QObject>
#include <QPointer>

class LiveStatusProxy;

// Registered as "LiveStatusMediator" after its proxy. GUI thread only. The views exist for a
// teacher from "enter_liveroom" to "leave_liveroom" or the next "enter_liveroom"; the countdown
// form from the first countdown to "leave_liveroom".
class LiveStatusMediator : public QObject, public Mediator
{
    Q_OBJECT

public:
    LiveStatusMediator();
    ~LiveStatusMediator() override;

    void handleNotification(INotification *notification) override;

    // Stores and announces the status, then asks the server (for 1 and 4); the answer is not awaited.
    void changeLiveStatus(int status);
    // Class over once it is confirmed (or asked for by another feature).
    void dealClassOver();
    // -1 before the scheduled start, 0 within the class time, 1 after the end (server time).
    int checkClassTime() const;
    void removeModuleViews();

    CVideoRecording *recordingView() const { return m_pVideoRecording; }
    CClassBegin *classBeginView() const { return m_pClassBegin; }
    PushingTipForm *countdownForm() const { return m_pPushingTipForm; }

public slots:
    void slot_sendClassOver(bool bOverClass);
    void slot_sendClassBegin();
    void slot_dealClassBegin();

private:
    void onBroadcast(int status);
    void onCommonNotifyJson(const QString &json);
    void onEnterLiveroom();
    void onLeaveLiveroom();
    void makeViews();

    LiveStatusProxy *m_pProxy = nullptr;               // the facade's
    QPointer<CVideoRecording> m_pVideoRecording;       // owned
    QPointer<CClassBegin> m_pClassBegin;               // owned
    QPointer<PushingTipForm> m_pPushingTipForm;        // owned
};
