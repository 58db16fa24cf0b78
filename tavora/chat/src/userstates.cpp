/*
 * Copies the room's student states out of DataSingleton into a value and answers per-user
 * questions from it; later changes in the singleton don't reach a copy already taken.
 */
#include "userstates.h"

#include <corekit/datasingleton.h>

UserStates UserStates::of(const DataSingleton &data)
{
    UserStates states;
    states.forbidden = data.getForbidChatSet();
    states.shielded = data.getShieldToSpeakSet();
    states.onStage = data.getStageStu();
    states.grantUser = data.getGrantUser();
    states.classBegun = data.getLiveStatus() == GlobalEnum::LiveBegun;
    return states;
}

bool UserStates::isForbidden(const QString &userId) const
{
    return forbidden.contains(userId);
}

bool UserStates::isShielded(const QString &userId) const
{
    return shielded.contains(userId);
}

bool UserStates::isOnStage(const QString &userId) const
{
    return onStage.contains(userId);
}

int UserStates::grantType(const QString &userId) const
{
    // Tested first, since an empty userId would otherwise equal an empty grantUser and give 2.
    if (grantUser.isEmpty())
        return 1;
    return grantUser == userId ? 2 : 0;
}
