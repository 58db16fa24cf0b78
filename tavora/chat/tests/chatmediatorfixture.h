// The chat's command run on the framework's facade in a room of the classroom service: the real
// proxy and mediator, WireLink joined as one member, and what the mediator sends noted.
#pragma once

#include "chattestsupport.h"

#include <corekit/globalenum.h>

#include <pulsekit/mediator.h>

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class ChatMediator;
class ChatProxy;

namespace chattest {

// Notes what the chat's mediator tells other features: "name" or "name:what the body holds".
class SentRecorder : public Mediator
{
public:
    SentRecorder();
    ~SentRecorder() override;
    void handleNotification(INotification *notification) override;
    // The entries from `from` on whose name is one of the names (all for none).
    QStringList from(int from, const QStringList &names = {}) const;

    QStringList seen;
};

class ChatMediatorTest : public ChatRoomTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Joins as the member in a room of that class type and live status, runs the chat's command
    // and sends "enter_liveroom" through the facade.
    void enter(const QString &userId, GlobalEnum::ClassType type = GlobalEnum::ClassTypeOVN,
               GlobalEnum::LiveStatus status = GlobalEnum::LiveBegun);
    // A notification through the facade, as its sender sends it.
    static void send(const char *name, void *body = nullptr);
    // The message types of the requests the client sent from `since` on, in order, once the
    // service has taken everything sent before.
    QList<int> requestTypes(int since);
    // The service's clock ahead of the machine's by offsetMs; the live-class state knows it as
    // the join would tell it.
    void skewServiceClock(qint64 offsetMs);
    // Milliseconds since the epoch in the service's clock.
    qint64 serviceNowMs() const;
    QString tabText(int index) const;

    ChatMediator *mediator = nullptr;
    ChatProxy *chatProxy = nullptr;
    // The mediator's notifications to other features, "name" or "name:body".
    std::unique_ptr<SentRecorder> sent;
    QWidget topWidget;
    qint64 clockOffsetMs = 0;
};

} // namespace chattest
