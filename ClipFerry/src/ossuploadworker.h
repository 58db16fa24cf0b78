// The upload thread of one lesson: one recording a run, as a multipart upload in parts of 100 KiB.
#pragma once

#include "ossinfo.h"
#include "screenrecordfileinfo.h"

#include <QMutex>
#include <QThread>

#include <atomic>

// Threading: made and driven on the GUI thread; run() uploads m_file on the worker's thread and
// emits both signals there (they reach a GUI-thread receiver queued). m_file and m_ossInfo are
// written only while no run is going on. A start request while a run of another file still
// goes on (also one that is only returning) is kept and started once that run has ended; a
// request for the file being uploaded is dropped.
class OssUploadWorker : public QThread
{
    Q_OBJECT

public:
    OssUploadWorker();

    void setOssInfo(const ClipFerry::OssInfo &info);
    void startUpload(const ClipFerry::ScreenRecordFileInfo &fileInfo);
    // Ends the part loop before its next part and aborts the upload on the service, on the
    // caller's thread; a kept start request is dropped.
    void stop();

signals:
    void sigUploaded(bool isOk, ClipFerry::ScreenRecordFileInfo fileInfo);
    void sigUploadPercent(int percent, qlonglong size, ClipFerry::ScreenRecordFileInfo fileInfo);
    // Emitted by a run as its last act (internal: starts a kept request).
    void sigRunEnded(quint64 run);

protected:
    void run() override;

private:
    void uploadFile();
    void abortUpload();
    void begin(const ClipFerry::ScreenRecordFileInfo &fileInfo);
    void onRunEnded(quint64 run);
    QByteArray uploadId() const;
    void setUploadId(const char *id, int length);

    std::atomic<bool> m_running{false}; // written by the GUI thread, read before each part
    ClipFerry::OssInfo m_ossInfo;
    ClipFerry::ScreenRecordFileInfo m_file;
    quint64 m_run = 0;                  // GUI thread: the number of the latest run started
    bool m_hasPending = false;          // GUI thread
    ClipFerry::ScreenRecordFileInfo m_pending;
    mutable QMutex m_uploadIdLock;
    char m_uploadId[1024];              // guarded by m_uploadIdLock; NUL-terminated
};
