// The uploads of the lessons: one worker thread per live id, each lesson's recordings one after
// the other, every file's start, progress and result passed on.
#pragma once

#include "ossinfo.h"
#include "screenrecordfolder.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class OssUploadWorker;

// GUI thread only; the workers' signals arrive here queued, in the order they were sent.
class OssManager : public QObject
{
    Q_OBJECT

public:
    explicit OssManager(QObject *parent = nullptr);

    // Later lessons start with these credentials; running workers keep theirs.
    void setOssInfo(const ClipFerry::OssInfo &info) { m_ossInfo = info; }
    ClipFerry::OssInfo ossInfo() const { return m_ossInfo; }
    // Queues the folder and starts its first file on a new worker of its live id.
    void uploadLesson(const ClipFerry::ScreenRecordFolder &folder);
    // Stops the live id's worker (its upload is aborted on the service).
    void stopLesson(const QString &liveId);

signals:
    void sigStartUpload(ClipFerry::ScreenRecordFileInfo fileInfo);
    void sigFileUploaded(bool isOk, ClipFerry::ScreenRecordFileInfo fileInfo);
    void sigUploadPercent(int percent, qlonglong size, ClipFerry::ScreenRecordFileInfo fileInfo);

public slots:
    // A file's end: after a success the lesson's next file starts; after a failure the lesson stops.
    void onUploaded(bool isOk, ClipFerry::ScreenRecordFileInfo fileInfo);

private:
    OssUploadWorker *createWorker(const QString &liveId);
    void uploadFile(const ClipFerry::ScreenRecordFileInfo &fileInfo);

    ClipFerry::OssInfo m_ossInfo;
    // By live id. Workers are never deleted while the program runs: a replaced one may still be
    // uploading, and a running thread must not be destroyed.
    QMap<QString, OssUploadWorker *> m_workers;
    // One entry each time a lesson is started (twice for a lesson started twice).
    QList<ClipFerry::ScreenRecordFolder> m_queue;
};
