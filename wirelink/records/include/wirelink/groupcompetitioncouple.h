// Two groups that compete with each other.
#pragma once

#include <wirelink/groupcompetitiongroup.h>

// A plain value type held in the group-competition configuration.
struct GroupCompetitionCouple
{
    GroupCompetitionGroup group_one;
    GroupCompetitionGroup group_two;
};
