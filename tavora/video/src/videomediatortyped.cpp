#include "videomediatortyped.h"

#include "videopartneragora.h"
#include "videoproxy.h"

VideoMediatorTyped::VideoMediatorTyped(const QString &mediatorName)
    : Mediator(mediatorName)
    , m_pProxy(new VideoProxy)
{
}

VideoMediatorTyped::~VideoMediatorTyped()
{
    delete m_pPartner;
    delete m_pProxy;
}

void VideoMediatorTyped::setPartner(int partnerKind)
{
    if (m_pPartner) {
        m_pPartner->disconnect();
        m_pPartner->deleteLater();
        m_pPartner = nullptr;
    }
    if (partnerKind == 1)
        m_pPartner = new VideoPartnerAgora;
    initPartner();
}
