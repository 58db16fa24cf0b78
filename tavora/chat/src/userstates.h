// What the chat's views know of the room's students: forbidden, shielded, on stage, granted, class begun.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class DataSingleton;

// A plain value that the views' owner fills from the live-class state and hands in before a menu
// opens; the views ask it instead of the process's state.
struct UserStates
{
    QSet<QString> forbidden; // may not chat
    QSet<QString> shielded;  // their messages reach nobody else
    QStringList onStage;
    QString grantUser; // empty while nobody holds the grant
    bool classBegun = false;

    // The states as the live-class state holds them now.
    static UserStates of(const DataSingleton &data);

    bool isForbidden(const QString &userId) const;
    bool isShielded(const QString &userId) const;
    bool isOnStage(const QString &userId) const;
    // 1 when nobody holds the grant, 2 when this user does, 0 when somebody else does.
    int grantType(const QString &userId) const;
};
