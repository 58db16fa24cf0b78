// One row of the teacher's student table, made from the RTC room's record of the student.
#pragma once

#include <QString>

struct RtcUserInfo;

struct StuStatusInfo
{
    QString userId;
    QString nickname;
    int seq = 0; // rows stand in ascending seq
    bool handsUp = false;
    bool micMute = false;
    bool videoMute = false;
    bool authorized = false;
    bool onStage = false;
    bool canAuthorize = false; // only these devices can be granted the board
};

// The offline flag is not copied: the table decides on it before making the row.
StuStatusInfo makeStuStatusInfo(const RtcUserInfo &user);
