// The result of a race query.
#pragma once

#include <wirelink/context.h>

struct answer_query_struct : public Context
{
    int count = 0; // answers the server counted
};
