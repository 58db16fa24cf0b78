// The courseware's media files.
#pragma once

#include <wirelink/context.h>

#include <QString>
#include <QVector>

struct audio : public Context
{
    QString audio_src; // its address
    QString audio_name;
    QString audio_id;
};

struct video : public Context
{
    QString video_src_high;
    QString video_extra; // not in the answer; the cloud disk fills it for its own items
    QString video_src_low;
    QString video_name;
    QString img_relative_path; // of the thumbnail images
    QString video_id;
    int thumb_num = 0;
};

struct getMediaInfo : public Context
{
    QString play_base_url;
    QString thumbnail_base_url;
    QVector<audio> audios; // in the server's order
    QVector<video> videos;
};
