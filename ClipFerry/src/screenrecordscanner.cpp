// Listing, bookkeeping and expiry of the recordings that the pusher writes.
#include "screenrecordscanner.h"

#include "clipferryrules.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Keeps records of the recording folders in memory and goes to the disk only to list folders or
// delete expired ones. Both scans build their records in readFolder(), and the lookups, counts and
// expiry check then work from these records, so a live id has to be scanned first. Where a live id
// has several records, findFolder() and removeFolder() take the first, while setFileStatus() marks
// them all.
const QDir::SortFlags ListingOrder = QDir::Name | QDir::IgnoreCase;

// The time a recording's base name tells (milliseconds), 0 when it is no decimal number.
qint64 timeOfName(const QFileInfo &file)
{
    bool ok = false;
    // baseName() ends at the first dot, so "1700000000000.flv" gives 1700000000000; letters, an
    // empty base name or a value beyond 64 bits clear ok.
    const qint64 time = file.baseName().toLongLong(&ok, 10);
    return ok ? time : 0;
}

} // namespace

QString ScreenRecordScanner::recordingsRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + QStringLiteral("/tavora/");
}

ClipFerry::ScreenRecordFolder ScreenRecordScanner::readFolder(const QString &liveId, const QString &path)
{
    ClipFerry::ScreenRecordFolder folder;
    folder.liveId = liveId;
    const QDir dir(path);
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, ListingOrder)) {
        // Overwritten for each file, so the last one listed decides. Names sort as text, which is
        // their order in time as long as the numbers have equally many digits.
        folder.lastFileTime = timeOfName(file);
        ClipFerry::ScreenRecordFileInfo record;
        record.liveId = liveId;
        record.fileName = file.fileName();
        // QDir drops a trailing slash from its path, so both scans give a file the same path, as
        // sameFile() needs.
        record.filePath = dir.path() + QLatin1Char('/') + file.fileName();
        folder.files.append(record);
    }
    return folder;
}

bool ScreenRecordScanner::scanAll()
{
    const QDir root(recordingsRoot());
    if (!root.exists())
        return false;
    for (const QFileInfo &entry : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, ListingOrder))
        m_folders.append(readFolder(entry.fileName(), entry.filePath()));
    return true;
}

bool ScreenRecordScanner::scanLive(const QString &liveId)
{
    const QString path = recordingsRoot() + liveId + QLatin1Char('/');
    if (!QFileInfo(path).isDir())
        return false;
    const ClipFerry::ScreenRecordFolder folder = readFolder(liveId, path);
    for (ClipFerry::ScreenRecordFolder &known : m_folders) {
        if (known.liveId == liveId) {
            // An emptied folder replaces its record too. The new record starts with status 0 for
            // every file; earlier marks are not carried over.
            known = folder;
            return !folder.files.isEmpty();
        }
    }
    if (!folder.files.isEmpty())
        m_folders.append(folder);
    return !folder.files.isEmpty();
}

bool ScreenRecordScanner::findFolder(const QString &liveId, ClipFerry::ScreenRecordFolder &folder) const
{
    for (const ClipFerry::ScreenRecordFolder &known : m_folders) {
        if (known.liveId == liveId) {
            folder = known;
            return true;
        }
    }
    return false;
}

bool ScreenRecordScanner::removeFolder(const QString &liveId)
{
    for (int i = 0; i < m_folders.size(); ++i) {
        if (m_folders.at(i).liveId == liveId) {
            m_folders.removeAt(i);
            return true;
        }
    }
    return false;
}

void ScreenRecordScanner::setFileStatus(const QString &liveId, const QString &fileName, int status)
{
    for (ClipFerry::ScreenRecordFolder &folder : m_folders) {
        if (folder.liveId != liveId)
            continue;
        for (ClipFerry::ScreenRecordFileInfo &file : folder.files) {
            if (file.fileName == fileName)
                file.status = status;
        }
    }
}

int ScreenRecordScanner::uploadedCount(const QString &liveId) const
{
    ClipFerry::ScreenRecordFolder folder;
    if (!findFolder(liveId, folder))
        return 0;
    int count = 0;
    for (const ClipFerry::ScreenRecordFileInfo &file : folder.files)
        count += file.status == 2 ? 1 : 0;
    return count;
}

bool ScreenRecordScanner::isUploadedOnServer(const QString &liveId, const QList<QPair<QString, int>> &serverFiles) const
{
    ClipFerry::ScreenRecordFolder folder;
    if (!findFolder(liveId, folder))
        return false;
    for (const ClipFerry::ScreenRecordFileInfo &file : folder.files) {
        // Name and status must both match: a server entry of "1.flv" with status 1 does not count.
        if (!serverFiles.contains(qMakePair(file.fileName, 2)))
            return false;
    }
    return true;
}

bool ScreenRecordScanner::deleteIfExpired(const QString &liveId)
{
    // A copy, which deleteFolderFiles() relies on: it removes the record from m_folders first and
    // goes on reading the files from its argument.
    ClipFerry::ScreenRecordFolder folder;
    if (!findFolder(liveId, folder))
        return false;
    if (ClipFerry::isExpired(folder.lastFileTime, QDateTime::currentMSecsSinceEpoch()))
        deleteFolderFiles(folder);
    return true;
}

void ScreenRecordScanner::deleteFolderFiles(const ClipFerry::ScreenRecordFolder &folder)
{
    removeFolder(folder.liveId);
    const QString root = QDir::cleanPath(recordingsRoot());
    for (const ClipFerry::ScreenRecordFileInfo &file : folder.files) {
        const QFileInfo info(file.filePath);
        if (!info.exists())
            continue;
        QDir dir = info.absoluteDir();
        if (!dir.exists())
            continue;
        // Hidden and system files go too, though no scan lists them, because rmdir() below only
        // removes an empty folder.
        for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            QFile::remove(entry.filePath());
        // The folder, then each parent left empty, as far as the recordings root: never the
        // user's movies folder or anything above it.
        QString path = QDir::cleanPath(dir.absolutePath());
        // rmdir() runs before the checks, so the root itself goes when empty and the loop stops
        // there. For "/m/tavora/a" it removes "a", then "/m/tavora", and never tries "/m". A
        // folder that still holds something ends the loop at once.
        while (QDir().rmdir(path) && path != root && path.startsWith(root + QLatin1Char('/')))
            path = QFileInfo(path).absolutePath();
    }
}
