// The custom tablet input: the driver library "wintab32" and one open context, rebuilt when the
// primary screen's geometry changes.
#pragma once

class WintabSupport
{
public:
    // Run once at start-up on the GUI thread, after the application object exists.
    static void init();
};
