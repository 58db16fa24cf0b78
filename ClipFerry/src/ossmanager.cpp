// The lessons' upload queue over their workers.
#include "ossmanager.h"

#include "ossuploadworker.h"

#include <oss/aos.h>

#include <corekit/totalcommon.h>

OssManager::OssManager(QObject *parent)
    : QObject(parent)
{
    // Once per process; never undone, as workers of other managers may still be uploading.
    static const bool initialised = [] {
        aos_http_io_initialize(nullptr, 0);
        // The service's own CA beside the system's, as for every HTTPS request of the programs.
        aos_http_io_add_ca_folder((totalcommon::applicationFolder() + QStringLiteral("/ca")).toLocal8Bit().constData());
        return true;
    }();
    Q_UNUSED(initialised)
}

OssUploadWorker *OssManager::createWorker(const QString &liveId)
{
    auto *worker = new OssUploadWorker;
    m_workers.insert(liveId, worker);
    connect(worker, &OssUploadWorker::sigUploaded, this, &OssManager::onUploaded);
    connect(worker, &OssUploadWorker::sigUploadPercent, this, &OssManager::sigUploadPercent);
    return worker;
}

void OssManager::uploadLesson(const ClipFerry::ScreenRecordFolder &folder)
{
    OssUploadWorker *worker = createWorker(folder.liveId);
    m_queue.append(folder);
    worker->setOssInfo(m_ossInfo);
    if (!folder.files.isEmpty())
        uploadFile(folder.files.first());
}

void OssManager::stopLesson(const QString &liveId)
{
    if (OssUploadWorker *worker = m_workers.value(liveId))
        worker->stop();
}

void OssManager::uploadFile(const ClipFerry::ScreenRecordFileInfo &fileInfo)
{
    OssUploadWorker *worker = m_workers.value(fileInfo.liveId);
    if (!worker)
        worker = createWorker(fileInfo.liveId);
    worker->startUpload(fileInfo);
    emit sigStartUpload(fileInfo);
}

void OssManager::onUploaded(bool isOk, ClipFerry::ScreenRecordFileInfo fileInfo)
{
    emit sigFileUploaded(isOk, fileInfo);
    if (!isOk)
        return;
    for (ClipFerry::ScreenRecordFolder &folder : m_queue) {
        for (ClipFerry::ScreenRecordFileInfo &file : folder.files) {
            if (file.fileName == fileInfo.fileName) {
                file.status = 2;
                break;
            }
        }
    }
    // Copies: a start below changes no queue entry, but a receiver of sigStartUpload may queue more.
    const QList<ClipFerry::ScreenRecordFolder> queue = m_queue;
    for (const ClipFerry::ScreenRecordFolder &folder : queue) {
        if (folder.liveId != fileInfo.liveId)
            continue;
        for (const ClipFerry::ScreenRecordFileInfo &file : folder.files) {
            if (file.status != 2) {
                uploadFile(file);
                break;
            }
        }
    }
}
