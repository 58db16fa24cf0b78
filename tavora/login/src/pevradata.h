// What a "prepare4Live" message of the schedule page hands to the course copy of a temporary room.
#pragma once

#include <QString>

struct PevraData
{
    QString liveId;
    QString nickName;
    QString userId;
    QString avatarUrl;
};
