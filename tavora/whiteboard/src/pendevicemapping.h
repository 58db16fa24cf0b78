// A pen device's mapping from device units to screen pixels.
#pragma once

struct PenDeviceMapping
{
    double xScale = 0;
    double yScale = 0;
    double xOffset = 0;
    double yOffset = 0;
    int orientation = 0;
};
