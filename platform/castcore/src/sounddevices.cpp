// The sound server's devices, listed through the codec library's PulseAudio input and output.
#include "sounddevices.h"

#include "ffmpeg.h"

namespace castcore {
namespace {

// Lists the sound server's devices as name and description pairs and turns a user's choice into a
// server name. soundSources() and soundSinks() fetch a list from the codec library and pass it to
// fromList(), which copies the strings and then frees the list. resolveDevice() searches such a
// copy, and monitorOf() derives the source to record from a sink's name.
std::vector<SoundDevice> fromList(AVDeviceInfoList *list)
{
    std::vector<SoundDevice> devices;
    if (!list)
        return devices;
    for (int i = 0; i < list->nb_devices; ++i) {
        const AVDeviceInfo *info = list->devices[i];
        devices.push_back({info->device_name ? info->device_name : "", info->device_description ? info->device_description : ""});
    }
    avdevice_free_list_devices(&list);
    return devices;
}

} // namespace

std::string resolveDevice(const std::vector<SoundDevice> &devices, const DeviceChoice &choice)
{
    if (choice.byId || choice.text.empty())
        return choice.text;
    // When several devices share a description, the first in the list wins.
    for (const SoundDevice &device : devices)
        if (device.description == choice.text)
            return device.name;
    return choice.text;
}

std::string monitorOf(const std::string &sinkName)
{
    // PulseAudio knows the default sink's monitor by this special name; a sink "hall" gives
    // "hall.monitor".
    return sinkName.empty() ? "@DEFAULT_MONITOR@" : sinkName + ".monitor";
}

std::vector<SoundDevice> soundSources()
{
    const AVInputFormat *pulse = av_find_input_format("pulse");
    AVDeviceInfoList *list = nullptr;
    if (!pulse || avdevice_list_input_sources(pulse, nullptr, nullptr, &list) < 0)
        return {};
    return fromList(list);
}

std::vector<SoundDevice> soundSinks()
{
    const AVOutputFormat *pulse = av_guess_format("pulse", nullptr, nullptr);
    AVDeviceInfoList *list = nullptr;
    if (!pulse || avdevice_list_output_sinks(pulse, nullptr, nullptr, &list) < 0)
        return {};
    return fromList(list);
}

} // namespace castcore
