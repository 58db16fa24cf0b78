// The RTC engine's quality samples: one heap record per callback, the body of its notification
// (video/videonotifications.h). The gather time is the local wall clock when the callback ran, in
// ms since 1970-01-01 UTC; the other values are the engine's as it reports them.
#pragma once

#include <QtGlobal>

// The local user's network quality; uid is always 0 (other users' samples are not passed on).
struct AgoraNetworkQuality
{
    quint32 uid = 0;
    qint32 txQuality = 0;
    qint32 rxQuality = 0;
    qint64 gatherTime = 0;
};

// What the local user hears of one remote broadcaster.
struct AgoraAudioQuality
{
    quint32 uid = 0;
    qint32 quality = 0;
    quint16 delay = 0;
    quint16 lost = 0;
    qint64 gatherTime = 0;
};

// What the local user sends.
struct AgoraVideoStats
{
    qint32 sentBitrate = 0;
    qint32 sentFrameRate = 0;
    qint64 gatherTime = 0;
};

// The last mile's quality; its gather time is the same milliseconds as a floating-point number.
struct AgoraLastmileQuality
{
    qint32 quality = 0;
    double gatherTime = 0;
};
