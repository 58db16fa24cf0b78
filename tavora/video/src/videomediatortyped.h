// The base of the video mediators that mirror the room's tiles: the video proxy, the RTC partner,
// the tiles by window id and the per-user records with their look-ups, and the few notifications
// on authorisation that every such mediator handles.
#pragma once

#include "stage_user_info.h"

#include <pulsekit/mediator.h>

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class BaseVideoView;
class VideoPartnerBase;
class VideoProxy;

// GUI thread only: the look-ups take no lock; a subclass that reaches the tiles from another
// thread holds its own. Owns the proxy, the partner and the records, not the tiles.
class VideoMediatorTyped : public QObject, public Mediator
{
    Q_OBJECT

public:
    explicit VideoMediatorTyped(const QString &mediatorName);
    ~VideoMediatorTyped() override;

    // Drops the current partner (its engine released first), makes a VideoPartnerAgora for kind
    // 1 and none for any other, then lets the subclass wire it (initPartner, also without one).
    void setPartner(int partnerKind);
    void deleteProxy();

    VideoProxy *proxy() const { return m_pProxy; }
    VideoPartnerBase *partner() const { return m_pPartner; }

    // The first match in ascending window id (tiles) or in list order (records); null for none.
    BaseVideoView *viewByUid(uint uid) const;
    BaseVideoView *viewByUserId(const QString &userId) const;
    BaseVideoView *viewByWindowId(const QString &windowId) const;
    stage_user_info *userByUid(uint uid) const;
    stage_user_info *userById(const QString &userId) const;

    void setUserMicDisabled(const QString &userId, bool disabled);
    void setUserVideoDisabled(const QString &userId, bool disabled);
    // Deletes the first record of the user.
    void removeUser(const QString &userId);
    // A tile entered under a window id replaces the earlier entry of that id.
    void insertView(const QString &windowId, BaseVideoView *view);
    void removeView(const QString &windowId);

    const QMap<QString, BaseVideoView *> &views() const { return m_views; }
    const QList<stage_user_info *> &users() const { return m_users; }

    void handleNotification(INotification *notification) override;

protected:
    virtual void initPartner() {}
    // The list takes the record.
    void appendUser(stage_user_info *user);
    void clearUsers();
    QString ownUserId() const;

    QMap<QString, BaseVideoView *> m_views; // not owned

private:
    void onRevokePrivilege();
    void onGrantPrivilege();

    VideoProxy *m_pProxy = nullptr;        // owned
    VideoPartnerBase *m_pPartner = nullptr; // owned
    QList<stage_user_info *> m_users;       // owned
};
