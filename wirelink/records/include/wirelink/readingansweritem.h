// One submission to a reading question.
#pragma once

#include <QString>

struct readingAnswerItem
{
    QString nickname;
    quint64 record_time = 0; // as the server sends it
    QString audio_url;       // the recording
    quint64 used_time = 0;   // as the server sends it
    QString user_id;
};
