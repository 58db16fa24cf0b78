// The room's live configuration, as the live-configuration answer gives it.
#pragma once

#include <wirelink/context.h>
#include <wirelink/streamiteminfo.h>

#include <QString>
#include <QVector>

// code and msg stay 0 and empty.
struct LiveConfigInfo : public Context
{
    QVector<StreamItemInfo> stream_items; // in the answer's order
    QString cdn_upload_file_host;
    bool is_assistant_stage_enabled = false;
    QString reactive_frames_url;
    QString reactive_host;
};
