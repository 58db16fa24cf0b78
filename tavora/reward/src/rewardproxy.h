// The rewards' proxy: the server side of the reward controller.
#pragma once

#include <pulsekit/proxy.h>

#include <wirelink/available_award.h>
#include <wirelink/imessageprocesser.h>

#include <QObject>
#include <QString>
#include <QVector>

class WireLink;

// Turns the reward results and broadcasts into notifications (the record as the body), passes
// WireLink's two reward-result signals on unchanged, and sends the reward requests. It keeps no
// state of its own: the controller owns what a reward needs.
//
// GUI thread only: WireLink calls procMessage and emits its signals there.
class RewardProxy : public QObject, public Proxy, public IMessageProcesser
{
    Q_OBJECT

public:
    RewardProxy();
    ~RewardProxy() override;

    // The types registered with WireLink, in the order they are registered.
    static const QVector<kodec::MsgType> &messageTypes();

    void procMessage(kodec::MsgType type, Context *record) override;

    void sendRewardIndividual(QString userId, int count);
    void sendEveryOneReward(int min, int max);
    void reportReward(QString teacherId, int count);
    // The whole class's list for a teacher of the six-seat class, the own place otherwise.
    void queryRewardRank();
    void sendRank();
    void refreshRewardNumber();
    void getSpecialAwardList();
    void sendSpecialAward(available_award award);

signals:
    // true: an individual reward was accepted; false: a reward for everyone or a special award.
    void onSendRewardSuccess(bool bForIndividual);
    // An individual reward or a special award refused, with the server's code.
    void onSendRewardFail(int nCode);

private:
    WireLink *m_pWireLink;
};
