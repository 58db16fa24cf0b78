// One student with a raised hand in the public class.
#pragma once

#include <QMetaType>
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
    // The open class's video mediator sets these for the hands-up list; no answer carries them.
    bool is_on_stage = false; // the student co-streaming now: the row offers to end it
    bool is_greyed = false;   // was on the stage since co-streaming began: the name is greyed
};
Q_DECLARE_METATYPE(HandsUpUserInfo)
