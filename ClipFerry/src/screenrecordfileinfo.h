// One recording file of a live, as the scanner found it.
#pragma once

#include <QMetaType>
#include <QString>

namespace ClipFerry {

struct ScreenRecordFileInfo
{
    QString liveId;   // the live folder's name
    QString fileName; // with its extension
    QString filePath; // the folder's path, "/" and the file name
    int status = 0;   // 0 as found; 2 once uploaded in this run

    // The same file (the status aside).
    bool sameFile(const ScreenRecordFileInfo &other) const
    {
        return liveId == other.liveId && fileName == other.fileName && filePath == other.filePath;
    }
};

} // namespace ClipFerry

Q_DECLARE_METATYPE(ClipFerry::ScreenRecordFileInfo)
