// The answer to an undo or a redo of one element.
#pragma once

#include <wirelink/context.h>

struct undoredores_struct : public Context
{
    int pencil_id = 0; // the element undone or redone
};
