// A switch to another whiteboard, answered or broadcast.
#pragma once

#include <wirelink/context.h>

struct changeBoard : public Context
{
    int board_id = 0;
    int height = 0;
    int width = 0;
    int max_pencil_id = 0; // the largest pencil id on that board
};
