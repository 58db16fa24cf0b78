// The state of the signed-in account, kept from one login to the next and refilled by each.
#pragma once

#include <QMap>
#include <QString>
#include <QVariantMap>

struct LoginSession
{
    QString ticket;         // the login ticket; also the first room token
    QString landingPageUrl; // the schedule page, percent-decoded
    // The accounts of the login by user id: a parent's students, or the one teacher. Each entry
    // holds "uid", "realName", "avatar" and, where the reply has them, "gender", "switchDatetime",
    // "master" and "caster".
    QMap<int, QVariantMap> persons;

    void clear()
    {
        ticket.clear();
        landingPageUrl.clear();
        persons.clear();
    }
};
