// The sound server's devices: which source a choice of microphone or speaker names, and the
// lists of sources and sinks the server has (through the codec library's PulseAudio devices).
#pragma once

#include <castcore/castcore_global.h>

#include <string>
#include <vector>

namespace castcore {

struct SoundDevice
{
    std::string name;        // the sound server's name: what Qt's audio devices call it on Linux
    std::string description; // what a person is shown
};

struct DeviceChoice
{
    std::string text;   // empty: the default device
    bool byId = true;   // true: text is the device's name; false: its description, else its name
};

// The server name of the chosen device among devices: by id the text itself; by name the device
// whose description it is, else the text (a server name, or one the server does not know, which
// then fails to open). Empty for the default device.
CASTCORE_EXPORT std::string resolveDevice(const std::vector<SoundDevice> &devices, const DeviceChoice &choice);

// The source that carries what a sink plays.
CASTCORE_EXPORT std::string monitorOf(const std::string &sinkName);

// The server's capture sources and playback sinks; empty without a server (the devices of the
// codec library are registered by the engine).
CASTCORE_EXPORT std::vector<SoundDevice> soundSources();
CASTCORE_EXPORT std::vector<SoundDevice> soundSinks();

} // namespace castcore
