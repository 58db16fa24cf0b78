// One live id's folder of recordings.
#pragma once

#include "screenrecordfileinfo.h"

#include <QList>
#include <QString>

namespace ClipFerry {

struct ScreenRecordFolder
{
    QString liveId;
    // Milliseconds since the epoch: the base name of the last file in listing order read as a
    // decimal number; 0 when it is none, or for a folder without files.
    qint64 lastFileTime = 0;
    QList<ScreenRecordFileInfo> files; // in listing order
};

} // namespace ClipFerry
