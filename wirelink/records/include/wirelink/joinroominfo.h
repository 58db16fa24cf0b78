// The record of a room: filled by the login step before the join, and the shape of the join answers.
#pragma once

#include <wirelink/context.h>

#include <QString>
#include <QStringList>

// The current room's record lives in the user context (Mirrow); join and re-join answers arrive
// as separate records from which the login step copies what it keeps. code and msg carry the
// answer's result.
struct JoinRoomInfo : public Context
{
    QString nickname;
    QString user_id;
    QString avatar_url;
    int user_type = 0; // 1 student, 2 assistant, 3 teacher
    int room_index = 0;
    quint32 count_down_wait_time = 0;   // seconds of a running count-down
    qint64 count_down_start_time = 0;   // ms since the epoch
    qint64 begin_time = 0;              // scheduled begin, ms since the epoch
    qint64 end_time = 0;                // scheduled end, ms since the epoch
    qint64 timestamp = 0;               // time stamp of the room's signature
    qint64 date = 0;                    // the server's time at the answer, ms since the epoch
    QString course_name;
    QString app_id;
    QString sign;
    QString live_id;
    QString live_page_not_start;
    QString live_page_stoped;
    quint32 provider = 0;               // the real-time video partner
    QString third_id;                   // the lesson's id at the video partner
    QString teacher_pass;
    QString student_pass;
    quint32 live_seq = 0;
    int live_status = 0;                // 0 not started, 1 started, 2 online, 3 paused, 4 stopped
    quint32 class_type = 0;             // 1, 2 or 3
    int ppt_board_status = 0;           // 0 other, 1 courseware, 2 whiteboard
    QString token;                      // the session token of every later request
    bool is_forbidden = false;          // the user may not chat
    bool chat_disabled = false;         // chat is closed for the room
    // Decimal texts in the answer's order. The client hands the join answer's groups to its
    // connection for the ping; the record held by Mirrow is the GUI thread's alone.
    QStringList groups;
    quint32 subject_type = 0;
    int video_source_type = 1;          // 0 other, 1 courseware, 2 full screen, 3 green screen
};
