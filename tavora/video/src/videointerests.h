// Notifications the video mediators hear from features whose own headers do not name them yet,
// with their bodies as their senders make them.
#pragma once

#include <chat/chatnotifications.h>
#include <login/loginnotifications.h>
#include <ppt/pptnotifications.h> // "student_management_open"

#include <QString>

// "change_device": the device chosen in the settings (1 camera, 2 speaker, 3 microphone).
struct DeviceChoice
{
    int type = 0;
    QString id;
};

// "change_device_inopen": the device the teacher picked during an open class.
struct DeviceChoiceInOpen
{
    int type = 0; // 1 camera, 2 speaker, 3 microphone
    QString id;
    QString name;
};

// "change_video_beauty_value": one beauty level (1 to 4) and its value (0 to 1).
struct BeautyLevelChange
{
    int type = 0;
    float value = 0;
};

namespace notify {

struct ChangeDevice { static constexpr const char *name = "change_device"; using Body = DeviceChoice; };
// The in-class settings: another device during an open class, a beauty level, the beauty switch
// (read from DeviceSetting; the protocol's spelling).
struct ChangeDeviceInOpen { static constexpr const char *name = "change_device_inopen"; using Body = DeviceChoiceInOpen; };
struct ChangeVideoBeautyValue { static constexpr const char *name = "change_video_beauty_value"; using Body = BeautyLevelChange; };
struct EnbaleBeauty { static constexpr const char *name = "enbale_beauty"; using Body = void; };
struct OpenMedia { static constexpr const char *name = "open_media"; using Body = void; };
// The reward feature stored the students' ranks and scores in DataSingleton.
struct FinishGetStudentsRankScores { static constexpr const char *name = "finish_get_students_rank_scores"; using Body = void; };

} // namespace notify
