// The local class recordings: one folder per live id under "<movies>/tavora", their files and
// upload states during the run, and the deletion of expired ones.
#pragma once

#include "screenrecordfolder.h"

#include <QList>
#include <QPair>
#include <QString>

// GUI thread only. Listing order is the directory's by name, ignoring case, without hidden and
// system entries; a live folder's subfolders are ignored.
class ScreenRecordScanner
{
public:
    // "<the user's movies folder>/tavora/", where the pusher records.
    static QString recordingsRoot();

    // Appends a record for every live folder of the root (also empty ones; a second scan lists
    // every folder again); false when the root does not exist.
    bool scanAll();
    // Lists one live folder: replaces the first record of the live id, or appends one when the
    // folder holds a file. True when it holds at least one file.
    bool scanLive(const QString &liveId);

    QList<ClipFerry::ScreenRecordFolder> folders() const { return m_folders; }
    bool findFolder(const QString &liveId, ClipFerry::ScreenRecordFolder &folder) const;
    bool removeFolder(const QString &liveId);
    // Sets the status of every file of that name in every record of the live id.
    void setFileStatus(const QString &liveId, const QString &fileName, int status);
    // Files with status 2 in the first record of the live id.
    int uploadedCount(const QString &liveId) const;
    // Whether the service's list holds every local file of the live id with status 2 (true for
    // a record without files, false without a record).
    bool isUploadedOnServer(const QString &liveId, const QList<QPair<QString, int>> &serverFiles) const;
    // Deletes the live id's recordings when its last one is older than seven days. True when
    // the live id's record exists, whether or not anything was deleted.
    bool deleteIfExpired(const QString &liveId);
    // Forgets the record and deletes the files of the folders its files lie in, then each
    // folder left empty and its emptied parents up to the recordings root (the movies folder
    // itself stays). Failures are ignored.
    void deleteFolderFiles(const ClipFerry::ScreenRecordFolder &folder);

private:
    // The folder's record from its files in listing order.
    static ClipFerry::ScreenRecordFolder readFolder(const QString &liveId, const QString &path);

    QList<ClipFerry::ScreenRecordFolder> m_folders;
};
