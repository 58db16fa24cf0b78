// The mediator of the class statistics: the RTC quality samples posted in batches, and the open
// class's network log from the pusher's status.
#pragma once

#include "staticrules.h"

#include <pulsekit/mediator.h>

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>

class HTTPSRequest;
class QJsonArray;

// Lives from start-up to the end of the program, on the GUI thread. It owns every sample it takes
// (the partner hands them over): a sample waits until the fifth of its kind arrives, and the five
// go out as one batch, oldest first, and are deleted; a local video sample is deleted at once. The
// replies are not read: a batch that fails is lost.
class StaticMediator : public QObject, public Mediator
{
    Q_OBJECT

public:
    StaticMediator();
    ~StaticMediator() override;

    void handleNotification(INotification *notification) override;

    // One network log of the open class: the packet loss and the bandwidth (the delay is not sent).
    void sendOpenClassNetworkStatus(int packetLoss, int bandwidth, qint64 delay);

    // The last status the pusher told, for the whole process (never reset).
    static staticrules::PusherStatus pusherStatus() { return s_pusherStatus; }
    int waitingNetworkSamples() const { return m_networkSamples.size(); }
    int waitingAudioSamples() const { return m_audioSamples.size(); }

public slots:
    void onSendingRequestResponse(QVariant tag, QPair<int, int> status, QString response);
    void onPusherCmd(QString message);

private:
    template <class Sample>
    void takeSample(QList<Sample *> &waiting, Sample *sample);
    void postBatch(const QJsonArray &entries);
    static staticrules::Sender sender();

    QList<AgoraNetworkQuality *> m_networkSamples; // owned, oldest first
    QList<AgoraAudioQuality *> m_audioSamples;     // owned, oldest first
    HTTPSRequest *m_pHttpRequest;                  // owned

    static staticrules::PusherStatus s_pusherStatus;
};
