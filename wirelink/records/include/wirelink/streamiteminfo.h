// One stream line of a room's live configuration.
#pragma once

#include <QString>

struct StreamItemInfo
{
    QString name;
    QString hls_play_url;
    QString rtmp_play_url;
};
