// The interaction controller: the mediator that owns the interaction dialogs and turns their wishes into requests.
#pragma once

#include <pulsekit/mediator.h>

#include <QObject>
#include <QStringList>
#include <QVector>

class InteractiveProxy;

// Serves the teacher, the assistant and the student alike (the branches read
// DataSingleton::isStudent and the class type). It reacts to the interactions menu, to the
// interaction proxy's results and to the class life cycle through one routing table: one row per
// notification name, a private method each. GUI thread only.
//
// The frame (interactivemediator.cpp: interests, dispatch; interactivemediator_room.cpp: the
// life-cycle rows and the reset of every interaction) is shared by the interaction families, each
// in a file of its own, interactivemediator_<family>.cpp, with its members, rows, dialog
// connections and its lines of resetInteractions (see this folder's README.md).
//
// Dialogs are created lazily with the main window as Qt parent (the countdown setting and the
// group page have none), kept in QPointer members and hidden, dropped or placed with
// interactiondialogs.h. Notification bodies and WireLink records die after their delivery: a row
// copies what it keeps.
class InteractiveMediator : public QObject, public Mediator
{
    Q_OBJECT

public:
    InteractiveMediator();
    ~InteractiveMediator() override;

    // One NOTICE record, then the notification's row; a name without a row does nothing more.
    void handleNotification(INotification *notification) override;

    // The interests in the order they are declared (all at priority 0).
    static QStringList interestNames();

private:
    using Row = void (InteractiveMediator::*)(INotification *);
    struct Route
    {
        const char *name;
        Row row; // null: the family of this notification is not built yet
    };
    // The routing table, in the order of the interests.
    static const QVector<Route> &routingTable();

    // The class life cycle (interactivemediator_room.cpp).
    void onLiveStatusChanged(INotification *);
    void onLeaveLiveroom(INotification *);
    // A change of the live status or leaving the room ends every interaction on the client; only
    // a running countdown is ended on the server too. The busy flags first, then the dialogs.
    void resetInteractions();

    InteractiveProxy *m_pProxy = nullptr; // not owned; every request is skipped without it
};
