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

namespace notify {

struct ChangeDevice { static constexpr const char *name = "change_device"; using Body = DeviceChoice; };
struct OpenMedia { static constexpr const char *name = "open_media"; using Body = void; };
// The reward feature stored the students' ranks and scores in DataSingleton.
struct FinishGetStudentsRankScores { static constexpr const char *name = "finish_get_students_rank_scores"; using Body = void; };

} // namespace notify
