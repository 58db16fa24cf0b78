// One user who came on the stage.
#pragma once

#include <QString>

// A plain value type held in stage records.
struct StageUserInfo
{
    QString user_id;
    QString nickname;
    QString avatar_url;
    int user_type = 0; // 1 student, 2 assistant, 3 teacher
};
