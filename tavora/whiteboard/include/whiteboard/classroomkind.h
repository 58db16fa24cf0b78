// What kind of classroom a floating control is made for, as the courseware mediator knows it.
#pragma once

// Handed in at construction: the controls read no live-class state of their own.
struct ClassroomKind
{
    int classType = 1;  // 1, 2 (the six-seat class) or 3 (the open class)
    int clientType = 1; // the client type number of the ini file
    int liveStatus = 0; // 0 not begun, 1 begun, 4 finished
};
