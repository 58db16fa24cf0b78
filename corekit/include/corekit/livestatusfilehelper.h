// Reader and writer of "live_status.data", which tells the other processes whether a class runs.
#pragma once

#include <corekit/corekit_global.h>

#include <QSettings>
#include <QString>

class COREKIT_EXPORT LiveStatusFileHelper
{
public:
    // "live_status.data" in the application folder, where every process of the installation looks.
    static QString defaultFilePath();

    // The file need not exist.
    explicit LiveStatusFileHelper(const QString &path);
    ~LiveStatusFileHelper();

    LiveStatusFileHelper(const LiveStatusFileHelper &) = delete;
    LiveStatusFileHelper &operator=(const LiveStatusFileHelper &) = delete;

    // Writes the file at once. A failed write shows only in getStatus().
    void setLiveStatus(const QString &liveId, const int &status, const qint64 &timestamp);
    // Reads the file as it is now (another process may have written it). Always true; a
    // missing file or key gives an empty id and 0.
    bool getLiveStatus(QString &liveId, int &status, qint64 &timestamp);
    // Tells an unreadable or unwritable file from an empty one.
    QSettings::Status getStatus() const;

private:
    QSettings *m_pSettings; // owned
};
