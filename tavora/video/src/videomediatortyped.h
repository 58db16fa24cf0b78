// The base of the video mediators that keep the room's tiles: the video proxy and the RTC partner.
#pragma once

#include <pulsekit/mediator.h>

#include <QObject>
#include <QString>

class VideoPartnerBase;
class VideoProxy;

// Made by the video feature's mediator for its class type and registered with the facade under
// the subclass's name; owns its proxy and its partner. GUI thread only.
class VideoMediatorTyped : public QObject, public Mediator
{
    Q_OBJECT

public:
    explicit VideoMediatorTyped(const QString &mediatorName);
    ~VideoMediatorTyped() override;

    // Replaces the partner: kind 1 is the RTC engine's partner, any other kind none. Then initPartner.
    void setPartner(int partnerKind);
    VideoPartnerBase *partner() const { return m_pPartner; }
    VideoProxy *proxy() const { return m_pProxy; }

protected:
    // A subclass connects the new partner's signals here.
    virtual void initPartner() {}

private:
    VideoProxy *m_pProxy;                  // owned
    VideoPartnerBase *m_pPartner = nullptr; // owned
};
