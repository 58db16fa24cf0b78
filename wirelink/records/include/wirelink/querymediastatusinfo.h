// The microphone and camera switches of the open class.
#pragma once

#include <wirelink/context.h>

struct QueryMediaStatusInfo : public Context
{
    bool is_mic_disabled = false;
    bool is_camera_disabled = false;
};
