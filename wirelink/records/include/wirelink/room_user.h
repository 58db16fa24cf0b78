// One user of the user list.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// A plain value type held in user-list records, and the user a chat row or a list row hands on
// (by value, also through queued signals).
struct room_user
{
    QString user_id;
    QString nickname;
    QString avatar_url;
    quint32 user_type = 0; // 1 student, 2 assistant, 3 teacher
    quint32 device_type = 0;
    QString live_id;
    QString app_id;
    QList<quint32> groups; // the user's group numbers, in the server's order
    QString spare;         // never filled
};

Q_DECLARE_METATYPE(room_user)
