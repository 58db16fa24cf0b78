// One student with a raised hand in the public class.
#pragma once

#include <QString>

// A plain value type held in the hands-up list's record.
struct HandsUpUserInfo
{
    QString user_id;
    QString nickname;
    QString avatar_url;
    quint32 user_type = 1;      // 1 student
    quint32 on_stage_times = 0; // how often the student has been on the stage
    bool is_marked = false;     // the server's mark on the student
    // The program's video feature sets these from the stage's course; no answer carries them.
    bool is_picked = false;   // picked for the stage, not up yet
    bool is_on_stage = false; // on the stage now
};
