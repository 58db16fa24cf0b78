/*
 * Holds the shared table and sizes as function-local statics, created on first use.
 */
#include "mainwindowstate.h"

namespace mainwindowstate {

ModuleViewTable &moduleViews()
{
    static ModuleViewTable table;
    return table;
}

int &width()
{
    static int w = 0;
    return w;
}

int &height()
{
    static int h = 0;
    return h;
}

} // namespace mainwindowstate
