// The custom tablet path, used when the pointer input is off or missing.
#pragma once

class WintabSupport
{
public:
    // Starts the custom tablet support; warns "Failed to initialize Wintab" and gives false
    // when the platform has no tablet input to offer (no X11 display).
    static bool init();
};
