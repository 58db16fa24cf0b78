// One user of the user list.
#pragma once

#include <QList>
#include <QString>

// A plain value type held in user-list records.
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
